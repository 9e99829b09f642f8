#include "CommandLine.h"

#include "companion/Companion.h"

#include <string>
#include <string_view>
#include <vector>

namespace commandline {
namespace {

std::string_view CommandName(const char* argv0)
{
    std::string_view name = argv0 ? argv0 : "trovix-setup";
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

void PrintHelp(std::string_view command, std::ostream& out)
{
    out << "Usage: " << command << " [FOLDER]\n"
        << core::CompanionUsage(command, "       ")
        << "\n"
        << "Opens the set-up window of the VKX-305Q Trovix video recorder: motion detection, the\n"
        << "mains frequency of the lighting, and the video frame size. \"Create configuration file\"\n"
        << "writes setting.txt (the settings and this computer's date and time, for the recorder)\n"
        << "and Save Config.txt (the choices, restored at the next start) into FOLDER, or the\n"
        << "current folder, then closes; \"Default setting\" does the same with the defaults;\n"
        << "\"Exit\" writes nothing. Each file written is named on standard output.\n"
        << "\n"
        << core::CompanionHelp(command)
        << "\n"
        << "The files' formats are in the manual: man trovix-setup\n";
}

} // namespace

std::optional<int> Answer(int argc, const char* const argv[], std::ostream& out, std::ostream& err)
{
    const core::CompanionRequest request = core::ParseCompanionArguments(std::vector<std::string>(argv + 1, argv + argc));
    const std::string_view command = CommandName(argv[0]);
    switch (request.command) {
    case core::CompanionRequest::Command::Window:
        return std::nullopt;
    case core::CompanionRequest::Command::Help:
        PrintHelp(command, out);
        return 0;
    case core::CompanionRequest::Command::Version:
        out << command << ' ' << TROVIX_VERSION << '\n';
        return 0;
    case core::CompanionRequest::Command::Write:
    case core::CompanionRequest::Command::Show:
        break;
    }
    return core::RunCompanion(request, command, out, err);
}

} // namespace commandline
