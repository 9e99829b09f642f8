#include "config/ConfigFiles.h"

#include "config/FileError.h"
#include "config/PreparedFile.h"

#include <optional>

namespace trovix {
namespace {

// Adds to a failed write's message what the user now has on disk.
[[noreturn]] void ThrowWithOutcome(const ConfigError& error, const std::string& outcome)
{
    throw ConfigError(std::string(error.what()) + "; " + outcome);
}

} // namespace

std::string PathInWorkingFolder(const std::string& name)
{
    std::string path = WorkingFolderPath();
    if (path.empty())
        return name;
#ifdef _WIN32
    constexpr char kSeparator = '\\';
#else
    constexpr char kSeparator = '/';
#endif
    if (path.back() != kSeparator)
        path += kSeparator;
    return path + name;
}

void WriteTextFile(const std::string& name, std::string_view text, FolderSync syncFolder)
{
    PreparedFile file(name, text);
    file.putInPlace();
    // The rename itself is only durable once the folder is synced too.
    if (const int error = syncFolder())
        ThrowFileError("write", name, SystemReason(error));
}

void WriteConfigurationFiles(const DeviceChoices& choices, ConfigFlavour flavour, const std::string& stamp,
                             FolderSync syncFolder)
{
    // Both files are made ready before either replaces anything: what stops one (a folder of its name,
    // no right to write, a full card) then leaves the two old files as they were, and as a pair.
    std::optional<PreparedFile> deviceSetting;
    std::optional<PreparedFile> savedChoices;
    try {
        deviceSetting.emplace(kDeviceSettingFileName, ComposeDeviceSettingText(choices, stamp, flavour));
        savedChoices.emplace(kSavedChoicesFileName, ComposeSavedChoicesText(choices));
        deviceSetting->putInPlace();
    } catch (const ConfigError& error) {
        ThrowWithOutcome(error, "nothing was changed");
    }
    try {
        savedChoices->putInPlace();
    } catch (const ConfigError& error) {
        ThrowWithOutcome(error, std::string(kDeviceSettingFileName) + " already holds the new settings");
    }
    if (const int error = syncFolder()) {
        ThrowFileError("write", kDeviceSettingFileName, SystemReason(error),
                       "both files hold the new settings, but the disk may not have stored them");
    }
}

} // namespace trovix
