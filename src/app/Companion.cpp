// trovix-setup on Linux: the companion on the core alone, as plink beside putty. It answers --help,
// --version, --write and --show without loading the window's libraries (Qt, X11, fontconfig: most of
// a call's time), and a command line with an option that neither it nor the window takes as any wrong
// one (a script's typo gets the usage and status 2, not a window); it hands every other command line,
// unchanged and under the name it was given, to the window's program, Project1, which it becomes.

#include "CommandLine.h"
#include "ProcessSetUp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// This program's own folder, as the system found the program.
std::string OwnFolder()
{
    char path[4096];
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (size <= 0)
        return ".";
    const std::string self(path, static_cast<std::size_t>(size));
    return self.substr(0, self.rfind('/'));
}

} // namespace

int main(int argc, char* argv[])
{
    process::SurviveTheLauncher();
    if (const auto exitCode = commandline::Answer(argc, argv))
        return *exitCode;
    if (const auto exitCode = commandline::AnswerOptionsNoneTakes(argc, argv))
        return *exitCode;
    // Beside it where it is built; where it is installed, in the package's own folder for programs.
    const std::string folder = OwnFolder();
    for (const std::string& window : {folder + "/Project1", folder + "/" + TROVIX_WINDOW_FROM_BINDIR}) {
        ::execv(window.c_str(), argv);
        if (errno != ENOENT)
            break;
    }
    const int error = errno;
    std::fprintf(stderr, "%s: cannot start the window's program Project1: %s\n", argc > 0 ? argv[0] : "trovix-setup",
                 std::strerror(error));
    return 1;
}
