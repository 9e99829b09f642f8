#include "core/FolderReading.h"

#include "config/ConfigFiles.h"

namespace core {

FolderReading ReadFolder(bool lockHeld)
{
    FolderReading reading;
    try {
        if (lockHeld)
            trovix::FinishInterruptedWrite();
        reading.retitled = trovix::ParseSavedChoices([&](const trovix::Choice& choice) { reading.applied.push_back(choice); });
        if (lockHeld)
            trovix::CheckBothFilesAgree();
    } catch (const trovix::ConfigError& error) {
        reading.error = error.what();
    }
    return reading;
}

} // namespace core
