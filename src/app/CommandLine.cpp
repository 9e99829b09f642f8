#include "CommandLine.h"

#include "companion/Companion.h"
#include "core/WorkingFolder.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace commandline {
namespace {

std::string CommandName(const char* argv0)
{
    std::string_view name = argv0 ? argv0 : "trovix-setup";
    const std::size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// All of `bytes` to `fd`, in one write where the system takes them at once (a line always is, to a
// pipe or a file opened for appending, so that runs sharing a log keep their lines whole).
core::WriteWhole WriterTo(int fd)
{
    return [fd](std::string_view bytes) -> std::string {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return std::strerror(written < 0 ? errno : EIO);
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return {};
    };
}

} // namespace

std::optional<int> Answer(int argc, const char* const argv[])
{
    core::CompanionOutput output(WriterTo(STDOUT_FILENO), WriterTo(STDERR_FILENO), CommandName(argv[0]));
    return core::AnswerCommandLine(std::vector<std::string>(argv + 1, argv + argc), true, output);
}

std::optional<int> AnswerOptionsNoneTakes(int argc, const char* const argv[])
{
    // Without Qt's options, read as a program without a window reads it: the unknown option is said.
    const std::vector<std::string> arguments = core::WithoutQtOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (core::UnknownOption(arguments).empty())
        return std::nullopt;
    core::CompanionOutput output(WriterTo(STDOUT_FILENO), WriterTo(STDERR_FILENO), CommandName(argv[0]));
    return core::AnswerCommandLine(arguments, false, output);
}

} // namespace commandline
