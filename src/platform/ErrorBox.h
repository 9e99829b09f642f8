#pragma once

#include <QString>

#include <string_view>

namespace platform {

// The text of an error box: the message, with a full stop added when it ends in a character that sorts
// after "." (a letter or a digit, say), but not after ")" or "." itself.
QString ErrorBoxText(std::string_view message);

// Shows the modal error box: the message by the rule above, the application title as caption, the stop
// icon and one OK button. Every other window of the program is blocked until it is closed. The text goes
// to stderr as well, prefixed with the title.
void ShowErrorBox(std::string_view message);

} // namespace platform
