#pragma once

// The companion of the window: the same core, run from a command line without a window, for many cards
// at once and for scripts (on Linux the program itself, on Windows a console program beside it).

#include "config/DeviceSettings.h"
#include "companion/CompanionArguments.h"

#include <functional>
#include <ostream>
#include <string_view>

namespace core {

// The exit statuses.
inline constexpr int kEveryFolderDone = 0;
inline constexpr int kSomeFolderFailed = 1;
inline constexpr int kCommandLineWrong = 2;

// Carries out --write or --show (see CompanionArguments.h) in each folder of `request`, each on its
// own, entered from the current one: a folder that fails is said on `err` in the window's words,
// "<command>: <folder>: <message>", and the others are done all the same. --write names each file
// written on `out`, one line each, as the window does; --show prints what each holds, each line after
// "<folder>: ". A command line that is wrong is said with the usage, and nothing is done. `clock` is
// read once for each folder written. Returns the exit status.
int RunCompanion(const CompanionRequest& request, std::string_view command, std::ostream& out, std::ostream& err,
                 const std::function<trovix::ClockInstant()>& clock = trovix::ReadSystemClock);

} // namespace core
