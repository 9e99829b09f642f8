#pragma once

#include <QRect>

class QWidget;

namespace qt {

// Where a window's outer frame goes: `designed` where it lies wholly inside `available` (the screen
// minus panels); otherwise as little moved as it takes to be inside, and no larger than `available`.
QRect FitOuterFrame(const QRect& designed, const QRect& available);

// Places a top-level window so that its outer frame, title bar included, covers `outer` as nearly as
// the window system allows, fitted to the available area of the screen it is on. The frame's size is
// known only once the window manager has framed the window, so the client area is corrected then;
// without a window manager the client area is the frame.
void PlaceOuterFrame(QWidget& window, const QRect& outer);

} // namespace qt
