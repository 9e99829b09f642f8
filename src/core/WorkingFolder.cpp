/*
 * Sorts the command line into Qt's own options, unknown options and at most one folder, then
 * enters that folder. The order matters: WithoutQtOptions has to run first, because a Qt option
 * that is still in the list is reported as unknown by UnknownOption and so by
 * EnterFolderFromArguments. "--" passes through WithoutQtOptions, so that the later steps can
 * still see where the options end. Errors come back as text, and an empty string means success.
 */
#include "core/WorkingFolder.h"

#include "config/ConfigFiles.h"

#include <algorithm>
#include <array>

namespace core {
namespace {

// Qt 6's options, with one dash or two: QGuiApplication's, its X11 plugin's and QApplication's.
constexpr std::array<std::string_view, 17> kQtOptionsWithAValue{
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowicon",
    "-qwindowtitle", "-session", "-qmljsdebugger", "-style", "-stylesheet", "-display", "-geometry",
    "-title", "-icon", "-name", "-visual",
};
constexpr std::array<std::string_view, 5> kQtFlags{"-reverse", "-widgetcount", "-testability", "-nograb", "-dograb"};
// These take their value after "=" too.
constexpr std::array<std::string_view, 3> kQtOptionsWithEquals{"-style=", "-stylesheet=", "-qmljsdebugger="};

template <std::size_t N>
bool Names(const std::array<std::string_view, N>& names, std::string_view option)
{
    return std::find(names.begin(), names.end(), option) != names.end();
}

// How many arguments from `arguments[index]` on are one of Qt's options and its value: 0, 1 or 2.
std::size_t QtOptionLength(const std::vector<std::string>& arguments, std::size_t index)
{
    std::string_view option = arguments[index];
    // Only for more than two characters, so "--" itself stays whole; "--style" becomes "-style",
    // and one spelling in the tables serves both.
    if (option.size() > 2 && option.compare(0, 2, "--") == 0)
        option.remove_prefix(1);
    if (Names(kQtFlags, option))
        return 1;
    if (std::any_of(kQtOptionsWithEquals.begin(), kQtOptionsWithEquals.end(),
                    [&](std::string_view prefix) { return option.compare(0, prefix.size(), prefix) == 0; }))
        return 1;
    // As the last argument the option has no value to take, so it counts as 0, stays in the list
    // and is later reported as unknown.
    if (Names(kQtOptionsWithAValue, option) && index + 1 < arguments.size())
        return 2;
    return 0;
}

} // namespace

bool EndsTheOptions(std::string_view argument)
{
    return argument == "--";
}

std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& arguments)
{
    std::vector<std::string> left;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (EndsTheOptions(arguments[i])) {
            left.insert(left.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
            break;
        }
        // The loop's own ++i steps over the last argument taken: for "-platform offscreen" at 0
        // the length is 2, i becomes 1 and the loop goes on at 2.
        if (const std::size_t length = QtOptionLength(arguments, i))
            i += length - 1;
        else
            left.push_back(arguments[i]);
    }
    return left;
}

std::string UnknownOption(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (EndsTheOptions(argument))
            break;
        if (argument.size() > 1 && argument.front() == '-')
            return argument;
    }
    return {};
}

std::string EnterFolderFromArguments(const std::vector<std::string>& arguments)
{
    if (const std::string unknown = UnknownOption(arguments); !unknown.empty())
        return "Unknown option " + unknown;
    std::vector<std::string> folders;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // Only the first "--" is dropped; a second one is taken as a folder name. "--" alone
        // leaves no folder, so the current one stays.
        if (!optionsEnded && EndsTheOptions(argument))
            optionsEnded = true;
        else
            folders.push_back(argument);
    }
    if (folders.empty())
        return {};
    if (folders.size() > 1)
        return "Only one folder can be given";
    try {
        trovix::EnterFolder(folders.front());
    } catch (const trovix::ConfigError& error) {
        return error.what();
    }
    return {};
}

} // namespace core
