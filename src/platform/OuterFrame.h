#pragma once

#include <QRect>

class QWidget;

namespace platform {

// Places a top-level window so that its outer frame, title bar included, covers `outer` as nearly as
// the window system allows. The frame's size is known only once the window manager has framed the
// window, so the client area is corrected then; without a window manager the client area is `outer`.
void PlaceOuterFrame(QWidget& window, const QRect& outer);

} // namespace platform
