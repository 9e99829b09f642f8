#pragma once

// The rules of the application object that every front-end shares: the application's title, the text of
// its error box, and the guard that every event handler runs in.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace core {

// Lower-cases UTF-8 text the way the platform does.
using LowerCase = std::function<std::string(std::string_view)>;

// The application's title, used as the caption of its error boxes: the executable's file name (UTF-8)
// without its folder ("/" or "\"), cut at the first ".", every character after the first lower-cased
// ("C:\x\PROJECT1.EXE" gives "Project1").
std::string ApplicationTitleFromExecutable(std::string_view executablePath, const LowerCase& lowerCase);

// The text of an error box: the message, with a full stop added when it ends in a byte that sorts
// after "." (a letter or a digit, say), but not after ")" or "." itself.
std::string ErrorBoxText(std::string_view message);

// Thrown to leave a handler quietly: the guard swallows it without a box.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Shows an error message to the user (the front-end's error box applies ErrorBoxText).
using ShowError = std::function<void(std::string_view message)>;

// Runs handler; whatever it throws is shown by showError (a thrown object that is no std::exception as
// an empty message), an Abort is swallowed, and the call returns normally: the program goes on.
void RunGuarded(const std::function<void()>& handler, const ShowError& showError) noexcept;

} // namespace core
