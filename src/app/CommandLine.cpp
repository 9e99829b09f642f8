/*
 * Answers --help and --version by scanning the arguments in order, and gives the caller an exit
 * code, or nothing when start-up should go on. Both answers are written to the caller's stream
 * under the name the program was started by. The first of the two options found wins, and other
 * arguments are passed over without complaint.
 */
#include "CommandLine.h"

#include <cstring>
#include <string_view>

namespace commandline {
namespace {

// Keeps what follows the last slash, so "/usr/bin/trovix-setup" becomes "trovix-setup". The view
// points into argv[0], which must outlive it; a null argv[0] gives a fixed name instead.
std::string_view CommandName(const char* argv0)
{
    std::string_view name = argv0 ? argv0 : "trovix-setup";
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

void PrintHelp(std::string_view command, std::ostream& out)
{
    out << "Usage: " << command << " [FOLDER]\n"
        << "       " << command << " --help | --version\n"
        << "\n"
        << "Opens the set-up window of the VKX-305Q Trovix video recorder: motion detection, the\n"
        << "mains frequency of the lighting, and the video frame size. \"Create configuration file\"\n"
        << "writes setting.txt (the settings and this computer's date and time, for the recorder)\n"
        << "and Save Config.txt (the choices, restored at the next start) into FOLDER, or the\n"
        << "current folder, then closes; \"Default setting\" does the same with the defaults;\n"
        << "\"Exit\" writes nothing. Each file written is named on standard output.\n"
        << "\n"
        << "Options:\n"
        << "  --help     show this text and exit\n"
        << "  --version  show the version and exit\n"
        << "\n"
        << "The files' formats and the exit codes are in the manual: man trovix-setup\n";
}

} // namespace

std::optional<int> Answer(int argc, const char* const argv[], std::ostream& out)
{
    // After "--" everything names a folder, "--help" too.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintHelp(CommandName(argv[0]), out);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            out << CommandName(argv[0]) << ' ' << TROVIX_VERSION << '\n';
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace commandline
