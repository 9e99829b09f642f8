#pragma once

// The two files this program writes into the current directory, and the read-back of the saved choices.

#include "config/DeviceSettings.h"

#include <string>

namespace trovix {

inline constexpr char kDeviceSettingFileName[] = "setting.txt";
inline constexpr char kSavedChoicesFileName[] = "Save Config.txt";

// Replaces the file `name` with exactly the bytes of `text`, atomically: until the new contents are
// safely on disk the old file stays whole. Throws ConfigError naming the file and the system's reason,
// e.g. "Cannot create file setting.txt (Permission denied)".
void WriteTextFile(const std::string& name, const std::string& text);

// Writes "setting.txt" (the device text of the flavour) and then "Save Config.txt" (the choices), each
// by WriteTextFile. A failure stops at once: nothing after the failed file is written.
void WriteConfigurationFiles(const DeviceChoices& choices, ConfigFlavour flavour, const std::string& stamp);

// Reads "Save Config.txt" from the current directory and hands each choice it names to apply (see
// ParseSavedChoicesText). Returns false, reading nothing, when no regular file of that name exists.
// Throws ConfigError "Cannot open file Save Config.txt" when it exists but cannot be opened.
bool ParseSavedChoices(const ApplyChoice& apply);

} // namespace trovix
