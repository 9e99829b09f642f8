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

// `arguments` (after the program's name) without the options that Qt's QApplication takes out of them
// before "--", each with its value: those of every platform plugin, as Qt 6 takes them on X11 and
// elsewhere ("-platform offscreen", "--style fusion", "-style=fusion", "-reverse", "-display :1", ...).
// The one list of them: the window reads its folder from what this leaves, and the command that hands
// the window's command lines on keeps the ones it would refuse, so the two agree.
std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& arguments);

// The first of `arguments` (without the platform's own options) that is an option the window does not
// take, or empty: any word that starts with "-" before "--", but "-" itself.
std::string UnknownOption(const std::vector<std::string>& arguments);

// Enters the folder that `arguments` name (the arguments after the program's name, without the
// platform's own options; UTF-8 on Windows, the system's bytes elsewhere), so that both files are read
// and written there. No argument leaves the current folder. Returns the error to show, or nothing:
//   "Cannot open folder <folder> (<reason>)"   it does not exist or cannot be entered
//   "Unknown option <argument>"                 "--" before a folder whose name starts with "-"
//   "Only one folder can be given"
std::string EnterFolderFromArguments(const std::vector<std::string>& arguments);

} // namespace core
