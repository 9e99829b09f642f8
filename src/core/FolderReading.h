#pragma once

// The working folder read from its files, as a start reads it (the reading itself: WindowDecisions.h).

#include "core/WindowDecisions.h"

#include <optional>
#include <string>

namespace core {

// Reads the folder as a start does. Where `lockHeld` (the folder's WritingLock is this copy's), a write
// that was stopped between its two files is finished first, and the pair is compared; otherwise
// another copy may be writing the pair, and only Save Config.txt is read.
FolderReading ReadFolder(bool lockHeld);

// The same under a write's lock, before it writes (trovix::ConfigurationWrite), where the write has
// finished an interrupted one already. Where `settingText` is given and the pair is compared, it receives the bytes
// of setting.txt that the comparison read (see trovix::ReadDeviceSettingText), so that the file is read
// once; it is left as it is where setting.txt was not read.
FolderReading ReadFolderInWrite(bool lockHeld, std::optional<std::optional<std::string>>* settingText = nullptr);

} // namespace core
