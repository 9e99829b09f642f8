#include "companion/CompanionWrite.h"

#include "config/ConfigFiles.h"
#include "core/FolderReading.h"

#include <optional>

using namespace trovix;

namespace core {

void WriteCard(const CompanionRequest& request, const std::string& stamp)
{
    std::string refusal;
    const auto choose = [&](bool lockHeld) -> std::optional<DeviceChoices> {
        if (request.defaults || request.given.all())
            return request.given.over({});
        const FolderReading reading = ReadFolder(lockHeld);
        if (!reading.error.empty()) {
            refusal = reading.error;
            return std::nullopt;
        }
        DeviceChoices own;
        for (const Choice& choice : reading.applied)
            ApplyChoiceTo(own, choice);
        return request.given.over(own);
    };
    if (!WriteConfigurationFiles(choose, request.defaults ? ConfigFlavour::Default : ConfigFlavour::Full, stamp)) {
        throw ConfigError(refusal + "; nothing was written: give --motion, --flicker and --size to write this folder all the same");
    }
}

} // namespace core
