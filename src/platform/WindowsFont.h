#pragma once

#include <QFont>
#include <QStringList>

namespace platform {

// "MS Sans Serif" at a character height in pixels, as the window was designed. Where that font is not
// installed (any Linux desktop) Liberation Sans, which has the metrics of Arial, stands in for it, and
// DejaVu Sans after that.
QFont MsSansSerif(int pixelHeight);

} // namespace platform
