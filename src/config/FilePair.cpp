/*
 * Reads the choices out of one text and words the notice shown when the two files differ.
 */
#include "config/FilePair.h"

namespace trovix {

std::optional<DeviceChoices> AllThreeChoicesNamedBy(const std::function<void(const ApplyChoice&)>& readBack)
{
    DeviceChoices choices;
    int named = 0;
    try {
        readBack([&](const Choice& choice) {
            ApplyChoiceTo(choices, choice);
            ++named;
        });
    } catch (const ConfigError&) {
        // Choices applied before the throw are dropped, so callers never get a partial set.
        return std::nullopt;
    }
    return named == 3 ? std::optional(choices) : std::nullopt;
}

std::optional<std::string> DisagreementBetween(const std::optional<DeviceChoices>& setting,
                                               const std::optional<DeviceChoices>& saved)
{
    // Past the first two tests both hold values, so the comparison is field by field.
    if (!setting || !saved || setting == saved)
        return std::nullopt;
    return std::string(kDeviceSettingFileName) + " holds other settings than " + kSavedChoicesFileName
           + "; the choices shown are those of " + kSavedChoicesFileName;
}

} // namespace trovix
