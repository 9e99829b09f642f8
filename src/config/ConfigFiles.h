#pragma once

// The two files this program writes into the current directory, and the read-back of the saved choices.
// Both are addressed by their bare names relative to the current directory, whose own name is never
// looked at: it may be any bytes.

#include "config/DeviceSettings.h"

#include <string>
#include <string_view>

namespace trovix {

inline constexpr char kDeviceSettingFileName[] = "setting.txt";
inline constexpr char kSavedChoicesFileName[] = "Save Config.txt";

// The current directory's path as the system spells it (its bytes as they are on POSIX systems, UTF-8 on
// Windows), or empty when it has none any more (it was removed).
std::string WorkingFolderPath();

// The path of `name` in the current directory, or the bare name when the folder has no path.
std::string PathInWorkingFolder(const std::string& name);

// Syncs the current directory, which makes a rename in it durable. Returns 0, or the system's error
// number (EINVAL, from a file system that cannot sync a folder, is not a failure).
int SyncWorkingFolder();
using FolderSync = int (*)();

// Replaces the file `name` in the current directory with exactly the bytes of `text`, atomically: the
// new contents go to a temporary file of ours beside it, are synced, and are renamed over the name, so
// until then the old file stays whole. A symbolic link of that name is replaced, never followed; a
// folder, FIFO, socket or device of that name, or a read-only file, is refused. Temporary files that an
// earlier, interrupted write left behind are removed. Throws ConfigError naming the file and the
// system's reason, e.g. "Cannot create file setting.txt (Read-only file system)".
void WriteTextFile(const std::string& name, std::string_view text, FolderSync syncFolder = SyncWorkingFolder);

// Writes "setting.txt" (the device text of the flavour) and then "Save Config.txt" (the choices), each
// by WriteTextFile. A failure stops at once: nothing after the failed file is written.
void WriteConfigurationFiles(const DeviceChoices& choices, ConfigFlavour flavour, const std::string& stamp);

// Reads "Save Config.txt" from the current directory and hands each choice it names to apply (see
// ParseSavedChoicesText), reading no further than the three lines it examines. Returns false, reading
// nothing, when no regular file of that name exists (a folder, FIFO or device counts as none). Throws
// ConfigError "Cannot open file Save Config.txt" when it exists but cannot be opened, and
// "Cannot read file Save Config.txt (<reason>)" when reading it fails.
bool ParseSavedChoices(const ApplyChoice& apply);

} // namespace trovix
