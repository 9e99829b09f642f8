#include "core/FolderReading.h"

#include "config/ConfigFiles.h"

namespace core {

FolderReading ReadFolder(bool lockHeld)
{
    if (lockHeld) {
        try {
            trovix::FinishInterruptedWrite();
        } catch (const trovix::ConfigError& error) {
            FolderReading reading;
            reading.error = error.what();
            return reading;
        }
    }
    return ReadFolderInWrite(lockHeld);
}

FolderReading ReadFolderInWrite(bool lockHeld, std::optional<std::optional<std::string>>* settingText)
{
    const ReadBack savedChoices = [](const trovix::ApplyChoice& apply) { return trovix::ParseSavedChoices(apply); };
    const ReadBack deviceSetting = [&](const trovix::ApplyChoice& apply) {
        if (!settingText)
            return trovix::ParseDeviceSetting(apply).has_value();
        // Parsed from the bytes read: the parse examines no more of them than ReadDeviceSettingText keeps.
        const std::optional<std::string>& text = settingText->emplace(trovix::ReadDeviceSettingText());
        if (!text)
            return false;
        std::string_view rest = *text;
        trovix::ParseDeviceSettingFrom(
            [&](char* buffer, std::size_t capacity) {
                const std::size_t size = rest.copy(buffer, capacity);
                rest.remove_prefix(size);
                return size;
            },
            apply);
        return true;
    };
    return ReadingOf(savedChoices, lockHeld ? &deviceSetting : nullptr);
}

} // namespace core
