#pragma once

#include <QFont>

namespace qt {

// "MS Sans Serif" at a character height in pixels, as the window was designed. Where that font is not
// installed (any Linux desktop) Liberation Sans, which has the metrics of Arial, stands in for it, and
// the desktop's own font after that.
QFont MsSansSerif(int pixelHeight);

// The font every control gets unless it is given another: "MS Sans Serif" 11 pixels high, as in the
// original class library.
QFont DefaultControlFont();

} // namespace qt
