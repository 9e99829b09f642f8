#pragma once

// The companion of the window: the same core, run from a command line without a window, for many cards
// at once and for scripts (on Linux the program itself, on Windows a console program beside it).

#include "companion/CompanionArguments.h"
#include "companion/CompanionOutput.h"
#include "config/DeviceSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace core {

// The exit statuses.
inline constexpr int kEveryFolderDone = 0;
inline constexpr int kSomeFolderFailed = 1;
inline constexpr int kCommandLineWrong = 2;

// Carries out --write or --show (see CompanionArguments.h) in each folder of `request`, each on its
// own, entered from the current one: a folder that fails is said on standard error in the window's
// words, "<command>: <folder>: <message>", and the others are done all the same. --write names each
// file written, one line each, as the window does; --show prints what each holds, each line after
// "<folder>: ". A command line that is wrong is said with the usage, and nothing is done. `clock` is
// read once for each folder written. Output that cannot be written makes the status a failure.
// Returns the exit status.
int RunCompanion(const CompanionRequest& request, CompanionOutput& output,
                 const std::function<trovix::ClockInstant()>& clock = trovix::ReadSystemClock);

// The whole answer to a command line (`arguments`, after the program's name): --help, --version,
// --write and --show, on `output`; none where the command line is the window's, which only a program
// that `hasAWindow` takes (the Linux program; on Windows the window is Project1.exe, beside the
// companion). Returns the exit status.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments, bool hasAWindow, CompanionOutput& output,
                                     const std::function<trovix::ClockInstant()>& clock = trovix::ReadSystemClock);

} // namespace core
