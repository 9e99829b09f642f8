#pragma once

// The numbers the page and the core pass for what is not a file's bytes: named here once, and given to
// the page in the design's JSON (DesignJson.h).

#include "config/DeviceSettings.h"

namespace trovix::web {

// A file's size as the page passes it where it has no bytes of it.
inline constexpr int kNoFile = -1;        // no such file
inline constexpr int kUnreadable = -2;    // there, but the browser could not read it
inline constexpr int kNotToCompare = -3;  // a setting.txt not to compare now: another tab writes the pair

// The commands' flavours, as the page names them.
inline int FlavourCode(ConfigFlavour flavour)
{
    return static_cast<int>(flavour);
}

} // namespace trovix::web
