#pragma once

// What the companion's --write does in one folder: the window's write, with the choices the command
// line gives over the folder's own.

#include "companion/CompanionArguments.h"

#include <string>

namespace core {

// Writes both files into the current directory, stamped `stamp`, as the window's command does: with
// --default the files of "Default setting"; else the choices given, each one not given taken from the
// folder's Save Config.txt (read under the folder's lock as a start of the window reads it, a write
// stopped between its two files finished first), or the default where it names none. A folder whose
// Save Config.txt cannot be read, or disagrees with its setting.txt, is written only where all three
// choices are given. Throws ConfigError with what the user is told, in the window's words.
void WriteCard(const CompanionRequest& request, const std::string& stamp);

} // namespace core
