#pragma once

// What the program answers on its command line before it opens anything: --help and --version, so
// that they work without a display (over SSH, in scripts). Every other argument is left to Qt, and what
// Qt leaves may name the folder to work in.

#include <optional>
#include <ostream>

namespace commandline {

// The exit code when an argument asked for an answer, which is written to `out`; nothing otherwise.
std::optional<int> Answer(int argc, const char* const argv[], std::ostream& out);

} // namespace commandline
