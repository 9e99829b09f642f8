#pragma once

// The folder the program works in: the current one, or the one named on the command line (a file
// manager's "Open With" on a memory card, a folder dropped on the program).

#include <string>
#include <string_view>
#include <vector>

namespace core {

// Whether `argument` is "--", the end of the options: every argument after it is a folder (the window's
// or the companion's), whatever it looks like, and none of the platform's own options (Qt's).
bool EndsTheOptions(std::string_view argument);

// Enters the folder that `arguments` name (the arguments after the program's name, without the
// platform's own options; UTF-8 on Windows, the system's bytes elsewhere), so that both files are read
// and written there. No argument leaves the current folder. Returns the error to show, or nothing:
//   "Cannot open folder <folder> (<reason>)"   it does not exist or cannot be entered
//   "Unknown option <argument>"                 "--" before a folder whose name starts with "-"
//   "Only one folder can be given"
std::string EnterFolderFromArguments(const std::vector<std::string>& arguments);

} // namespace core
