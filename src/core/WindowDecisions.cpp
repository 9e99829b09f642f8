#include "core/WindowDecisions.h"

#include "config/FilePair.h"
#include "core/DesignedWindow.h"

using namespace trovix;

namespace core {

FolderReading ReadingOf(const ReadBack& savedChoices, const ReadBack* deviceSetting)
{
    FolderReading reading;
    try {
        reading.examinedAllThreeLines = savedChoices([&](const Choice& choice) { reading.applied.push_back(choice); });
        if (deviceSetting) {
            const auto saved = AllThreeChoicesNamedBy([&](const ApplyChoice& apply) {
                for (const Choice& choice : reading.applied)
                    apply(choice);
            });
            const auto setting = AllThreeChoicesNamedBy([&](const ApplyChoice& apply) { (*deviceSetting)(apply); });
            if (const auto disagreement = DisagreementBetween(setting, saved))
                throw ConfigError(*disagreement);
        }
    } catch (const ConfigError& error) {
        reading.error = error.what();
    }
    return reading;
}

ShownWindow WhatTheWindowShows(const FolderReading& reading)
{
    ShownWindow shown;
    for (const Choice& choice : reading.applied)
        ApplyChoiceTo(shown.checked, choice);
    shown.caption = reading.examinedAllThreeLines ? kCaptionAfterRestore : kCaptionAtStart;
    shown.box = reading.error;
    return shown;
}

CommandDecision DecideCommand(const std::optional<FolderReading>& shown, const FolderReading& now, const DeviceChoices& checked)
{
    const bool writes = shown ? now == *shown
                              : !now.foundSavedChoices() || (now.error.empty() && WhatTheWindowShows(now).checked == checked);
    if (writes)
        return {true, {}};
    return {false, !now.error.empty() ? now.error : shown ? kSavedChoicesChanged : std::string()};
}

bool OneCommandAtATime::begin()
{
    if (m_underWay || m_closing)
        return false;
    m_underWay = true;
    return true;
}

void OneCommandAtATime::end()
{
    m_underWay = false;
}

} // namespace core
