#include "qt/EtchedGroupBox.h"

#include <QPainter>
#include <qdrawutil.h>

namespace qt {

void EtchedGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int top = fontMetrics().height() / 2 - 1;
    // A sunken shade line of width 1 is the etched edge: dark above and left, light below and right.
    qDrawShadeRect(&painter, QRect(0, top, width(), height() - top), palette(), true, 1, 0);
}

} // namespace qt
