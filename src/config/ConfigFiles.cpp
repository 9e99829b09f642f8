#include "config/ConfigFiles.h"

namespace trovix {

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

void WriteConfigurationFiles(const DeviceChoices& choices, ConfigFlavour flavour, const std::string& stamp)
{
    WriteTextFile(kDeviceSettingFileName, ComposeDeviceSettingText(choices, stamp, flavour));
    WriteTextFile(kSavedChoicesFileName, ComposeSavedChoicesText(choices));
}

} // namespace trovix
