#pragma once

// What the program answers on its command line before it opens anything, so that it works without a
// display (over SSH, in scripts, from a udev rule): --help, --version, and the companion's --write and
// --show. Every other command line is left to Qt, and what Qt leaves may name the folder to work in.

#include <optional>

namespace commandline {

// The exit code when the command line was answered here, on standard output and standard error;
// nothing when it is the window's.
std::optional<int> Answer(int argc, const char* const argv[]);

// For the command that hands the window's command lines on: the exit code of the companion's answer
// to one that has an option neither the companion nor the window takes (a mistyped --write, say),
// said as to any wrong command line; nothing when the window takes it.
std::optional<int> AnswerOptionsNoneTakes(int argc, const char* const argv[]);

} // namespace commandline
