#pragma once

// The application object's error box on Windows.

#include <string>
#include <string_view>

namespace windows {

// The running executable's title (core::ApplicationTitleFromExecutable), lower-cased as Windows does.
std::string ApplicationTitle();

// Shows the modal error box: the message with its full stop as the rule says, the application title as
// caption, the stop icon and one OK button; every window of the program is disabled while it is up. The
// text goes to stderr as well, prefixed with the title, when there is a stderr.
void ShowErrorBox(std::string_view message);

} // namespace windows
