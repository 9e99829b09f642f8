#include "core/WorkingFolder.h"

#include "config/ConfigFiles.h"

namespace core {

bool EndsTheOptions(std::string_view argument)
{
    return argument == "--";
}

std::string EnterFolderFromArguments(const std::vector<std::string>& arguments)
{
    std::vector<std::string> folders;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && EndsTheOptions(argument))
            optionsEnded = true;
        else if (!optionsEnded && argument.size() > 1 && argument.front() == '-')
            return "Unknown option " + argument;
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
