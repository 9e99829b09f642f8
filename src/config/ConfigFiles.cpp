#include "config/ConfigFiles.h"

namespace trovix {

void WriteConfigurationFiles(const DeviceChoices& choices, ConfigFlavour flavour, const std::string& stamp)
{
    WriteTextFile(kDeviceSettingFileName, ComposeDeviceSettingText(choices, stamp, flavour));
    WriteTextFile(kSavedChoicesFileName, ComposeSavedChoicesText(choices));
}

} // namespace trovix
