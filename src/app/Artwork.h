#pragma once

// The program's pictures, compiled in from resources/ at build time.

#include "platform/EmbeddedImage.h"

namespace artwork {

extern const platform::EmbeddedImage gear;       // 32 x 32: window and application icon
extern const platform::EmbeddedImage gear2x;     // 64 x 64
extern const platform::EmbeddedImage twoGears;   // 64 x 64: the picture beside the heading
extern const platform::EmbeddedImage twoGears2x; // 128 x 128

} // namespace artwork
