#pragma once

#include <QGroupBox>

namespace qt {

// A group box drawn as the original class library draws one without a caption: a plain etched frame
// whose top line sits half a text line down. Qt's own styles draw rounded or themed frames instead (and
// Fusion loads a picture for it).
class EtchedGroupBox : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qt
