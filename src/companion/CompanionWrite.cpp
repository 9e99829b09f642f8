/*
 * Turns one write request into a single write of the current directory's two files. WriteCard
 * starts the write first, so that any reading happens under its lock, then hands it what
 * DecideCardWrite settled on. DecideCardWrite touches no file: its answer rests on its arguments
 * alone.
 */
#include "companion/CompanionWrite.h"

#include "config/ConfigFiles.h"
#include "core/FolderReading.h"

using namespace trovix;

namespace core {

bool WriteReadsTheFolder(const CompanionRequest& request)
{
    return !request.defaults && !request.given.all();
}

CardWrite DecideCardWrite(const CompanionRequest& request, const CardBeforeWrite& card)
{
    CardWrite write;
    if (request.defaults) {
        write.files.flavour = ConfigFlavour::Default;
        return write;
    }
    if (request.given.all()) {
        write.files.choices = request.given.over({});
        return write;
    }
    if (!card.reading.error.empty()) {
        write.refusal = card.reading.error
                        + "; nothing was written: give --motion, --flicker and --size to write this folder all the same";
        return write;
    }
    DeviceChoices own;
    for (const Choice& choice : card.reading.applied)
        ApplyChoiceTo(own, choice);
    write.files.choices = request.given.over(own);
    // The files of "Default setting" hold the defaults only: kept where they are what is written.
    const bool noneGiven = !request.given.motion && !request.given.frequency && !request.given.frameSize;
    // Even a given choice equal to the default fails this test, as does a "Default setting"
    // setting.txt whose folder's choices differ from the defaults.
    if (noneGiven && card.settingKind == ConfigFlavour::Default && write.files.choices == DeviceChoices{})
        write.files.flavour = ConfigFlavour::Default;
    return write;
}

void WriteCard(const CompanionRequest& request, const std::function<ClockInstant()>& clock)
{
    ConfigurationWrite write;
    CardBeforeWrite card;
    if (WriteReadsTheFolder(request)) {
        // setting.txt is read once where the pair is compared, and its kind told from those bytes.
        std::optional<std::optional<std::string>> setting;
        card.reading = ReadFolderInWrite(write.lockHeld(), &setting);
        if (card.reading.error.empty()) {
            // An empty outer optional means setting.txt has not been read yet; an empty inner one
            // means it is absent.
            if (!setting)
                setting = ReadDeviceSettingText();
            card.settingKind = *setting ? FlavourOfDeviceSettingText(**setting) : std::nullopt;
        }
    }
    const CardWrite decided = DecideCardWrite(request, card);
    const bool refused = !decided.refusal.empty();
    // A refusal still goes through write(), as no files, so that the plan runs to its end; the
    // stamp is then not asked for, and the false returned leads to the throw.
    if (!write.write(refused ? std::nullopt : std::optional(decided.files),
                     [&] { return FormatDateTimeStamp(ReadLocalClock(clock)); }))
        throw ConfigError(decided.refusal);
}

} // namespace core
