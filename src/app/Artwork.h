#pragma once

// The program's pictures, compiled in from src/artwork at build time.

#include "qt/EmbeddedImage.h"

namespace artwork {

extern const qt::EmbeddedImage gear;       // 32 x 32: window and application icon
extern const qt::EmbeddedImage gear2x;     // 64 x 64
extern const qt::EmbeddedImage twoGears;   // 64 x 64: the picture beside the heading
extern const qt::EmbeddedImage twoGears2x; // 128 x 128

} // namespace artwork
