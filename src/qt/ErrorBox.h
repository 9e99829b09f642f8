#pragma once

#include <QString>

#include <string_view>

namespace qt {

// The text of an error box (core::ErrorBoxText) as Qt shows it.
QString ErrorBoxText(std::string_view message);

// Shows the modal error box: the message with its full stop as the rule says, the application title as caption, the stop
// icon and one OK button. Every other window of the program is blocked until it is closed. The text goes
// to stderr as well, prefixed with the title.
void ShowErrorBox(std::string_view message);

} // namespace qt
