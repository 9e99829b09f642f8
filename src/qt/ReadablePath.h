#pragma once

#include <QString>

#include <string_view>

namespace qt {

// A path as the system spells it (any bytes), made readable: its UTF-8 as text, and each byte that is
// not part of valid UTF-8 (a folder named in a legacy code page, say) as "\xE9". Nothing is lost or
// guessed, as it would be by a replacement character or a code page.
QString ReadablePath(std::string_view bytes);

} // namespace qt
