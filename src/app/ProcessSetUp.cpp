#include "ProcessSetUp.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace process {

void SurviveTheLauncher()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        // Only EBADF means closed; any other outcome leaves the descriptor alone.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: this one.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void TakeUtf8ForThePlainLocale()
{
    // LC_ALL set overrides LC_CTYPE: "C" asked for by name there stays.
    if (std::getenv("LC_ALL") && *std::getenv("LC_ALL"))
        return;
    const char* types = std::setlocale(LC_CTYPE, "");
    const bool plain = types && (std::strcmp(types, "C") == 0 || std::strcmp(types, "POSIX") == 0);
    std::setlocale(LC_CTYPE, "C");
    // Qt sets the locale from the environment as it starts: told there.
    if (plain)
        ::setenv("LC_CTYPE", "C.UTF-8", 1);
}

} // namespace process
