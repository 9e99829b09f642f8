#pragma once

// setting.txt and Save Config.txt as a pair: the recorder reads the first, this program the second, and
// the window can only show what the recorder will use while both name the same three choices.
// setting.txt's first three lines are the lines of Save Config.txt, so both are read by the same rules.

#include "config/DeviceSettings.h"

#include <functional>
#include <optional>
#include <string>

namespace trovix {

// The three choices a read-back names, when it names all three; none when it names fewer or fails (a
// text short of three lines, say). `readBack` reads one text by the saved choices' rules, handing each
// choice to the apply it is given.
std::optional<DeviceChoices> AllThreeChoicesNamedBy(const std::function<void(const ApplyChoice&)>& readBack);

// What a start says when setting.txt names three choices and Save Config.txt three others, or none when
// they agree or either names fewer: "setting.txt holds other settings than Save Config.txt; the choices
// shown are those of Save Config.txt".
std::optional<std::string> DisagreementBetween(const std::optional<DeviceChoices>& setting,
                                               const std::optional<DeviceChoices>& saved);

} // namespace trovix
