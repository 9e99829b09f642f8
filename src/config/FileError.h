#pragma once

// The errors of the file routines, in one wording on every system.

#include "config/DeviceSettings.h"

#include <string>

namespace trovix {

// "Cannot <action> file <name> (<reason>)", the reason in the system's own words, and after it what
// the failure has left on disk, where that is not plain.
inline std::string FileErrorText(const char* action, const std::string& name, const std::string& reason,
                                 const std::string& outcome = {})
{
    return "Cannot " + std::string(action) + " file " + name + " (" + reason + ")" + (outcome.empty() ? "" : "; " + outcome);
}

[[noreturn]] inline void ThrowFileError(const char* action, const std::string& name, const std::string& reason,
                                        const std::string& outcome = {})
{
    throw ConfigError(FileErrorText(action, name, reason, outcome));
}

// The saved choices' own wording, which names no reason.
[[noreturn]] inline void ThrowCannotOpen(const std::string& name)
{
    throw ConfigError("Cannot open file " + name);
}

// "Cannot open folder <folder> (<reason>)": a folder to work in that does not exist or cannot be entered.
[[noreturn]] inline void ThrowCannotOpenFolder(const std::string& folder, const std::string& reason)
{
    throw ConfigError("Cannot open folder " + folder + " (" + reason + ")");
}

// What a failed write of both files has left on disk, after its error.
inline constexpr char kNothingWasChanged[] = "nothing was changed";
inline constexpr char kDeviceSettingAlreadyNew[] = "setting.txt already holds the new settings";
inline constexpr char kBothNewButNotStored[] = "both files hold the new settings, but the disk may not have stored them";

} // namespace trovix
