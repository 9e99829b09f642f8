#pragma once
// The JSON the page is given: strings safe to embed in the page's HTML as they are, and choices as the
// page names them.

#include "config/DeviceSettings.h"

#include <string>
#include <string_view>

namespace trovix::web {

// `text`, UTF-8, as a JSON string in UTF-8; "<" is escaped too, so that no answer can close the element it
// sits in, and a byte that is not UTF-8 becomes the replacement character.
std::string Quoted(std::string_view text);

// A choice as the page names it: [setting, value], the setting 0 motion, 1 frame size, 2 frequency.
std::string ChoiceJson(const Choice& choice);

// The three choices, in that order.
std::string ChoicesJson(const DeviceChoices& choices);

} // namespace trovix::web
