#pragma once

// The working folder read from its files, as a start reads it (the reading itself: WindowDecisions.h).

#include "core/WindowDecisions.h"

namespace core {

// Reads the folder as a start does. Where `lockHeld` (the folder's WritingLock is this copy's), a write
// that was stopped between its two files is finished first, and the pair is compared; otherwise
// another copy may be writing the pair, and only Save Config.txt is read.
FolderReading ReadFolder(bool lockHeld);

} // namespace core
