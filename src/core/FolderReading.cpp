#include "core/FolderReading.h"

#include "config/ConfigFiles.h"

namespace core {

FolderReading ReadFolder(bool lockHeld)
{
    const ReadBack savedChoices = [](const trovix::ApplyChoice& apply) { return trovix::ParseSavedChoices(apply); };
    const ReadBack deviceSetting = [](const trovix::ApplyChoice& apply) { return trovix::ParseDeviceSetting(apply).has_value(); };
    if (lockHeld) {
        try {
            trovix::FinishInterruptedWrite();
        } catch (const trovix::ConfigError& error) {
            FolderReading reading;
            reading.error = error.what();
            return reading;
        }
    }
    return ReadingOf(savedChoices, lockHeld ? &deviceSetting : nullptr);
}

} // namespace core
