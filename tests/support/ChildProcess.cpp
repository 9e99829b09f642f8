/*
 * Forks a child, puts it under the asked limits, mounts and descriptors, runs the body there and
 * brings its text back through a pipe. The parent reads to the end of the pipe before it waits for
 * the child, so a long result cannot fill the pipe and leave both waiting. The exit status carries
 * what the text cannot: 3 for conditions that could not be set, 5 for a result that could not be
 * written.
 */
#include "ChildProcess.h"

#include <climits>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {
namespace {

constexpr int kNobody = 65534;

bool WriteAll(int fd, const std::string& text)
{
    // write may take less than it is given, so the loop goes on from where the last call stopped.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

bool WriteTextTo(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, text);
    ::close(fd);
    return written;
}

// Enters a mount namespace of its own (a user namespace first when not root) and mounts the current
// directory read-only over itself.
bool SeeWorkingFolderReadOnly()
{
    char folder[PATH_MAX];
    if (!::getcwd(folder, sizeof folder))
        return false;
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
    } else {
        // Built before unshare: in the new user namespace geteuid gives the overflow id until the
        // map is written. User 1000 gives "1000 1000 1", the same id inside and outside, for a
        // range of one.
        const std::string uidMap = std::to_string(::geteuid()) + " " + std::to_string(::geteuid()) + " 1";
        const std::string gidMap = std::to_string(::getegid()) + " " + std::to_string(::getegid()) + " 1";
        // The kernel accepts gid_map from an unprivileged process only after setgroups has been
        // denied.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteTextTo("/proc/self/setgroups", "deny")
            || !WriteTextTo("/proc/self/uid_map", uidMap) || !WriteTextTo("/proc/self/gid_map", gidMap))
            return false;
    }
    // Private propagation comes first, so that these mounts do not spread to the parent namespace.
    // A bind mount takes the read-only flag on a remount, hence the two calls. The final chdir
    // moves the process from the directory underneath onto the new mount.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && ::mount(folder, folder, nullptr, MS_BIND, nullptr) == 0
           && ::mount(nullptr, folder, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0
           && ::chdir(folder) == 0;
}

long long AddressSpaceInUse()
{
    // The first number of statm is the total virtual size in pages: 5000 pages of 4096 bytes make
    // 20480000 bytes.
    long long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * ::sysconf(_SC_PAGESIZE);
}

[[noreturn]] void RunChild(int resultFd, const ChildConditions& conditions,
                           const std::function<std::string()>& body)
{
    // _exit skips the exit handlers and stdio buffers inherited from the parent.
    if (!EnterConditions(conditions))
        ::_exit(3);
    std::string result;
    try {
        result = body();
    } catch (const std::exception& e) {
        result = std::string("child threw: ") + e.what();
    } catch (...) {
        result = "child threw something else";
    }
    // The result goes through a pipe, which the file size limit does not touch.
    ::_exit(WriteAll(resultFd, result) ? 0 : 5);
}

} // namespace

bool EnterConditions(const ChildConditions& conditions)
{
    if (conditions.readOnlyFileSystem && !SeeWorkingFolderReadOnly())
        return false;
    if (conditions.noRoomToWrite) {
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_FSIZE, &none) != 0)
            return false;
    }
    if (conditions.memoryHeadroom > 0) {
        // The limit counts the whole address space, so the present use is added: 200 MiB in use
        // and a headroom of 50 MiB give a ceiling of 250 MiB.
        const auto ceiling = static_cast<rlim_t>(AddressSpaceInUse() + conditions.memoryHeadroom);
        const rlimit limit{ceiling, ceiling};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            return false;
    }
    if (conditions.standardErrorClosed)
        ::close(STDERR_FILENO);
    if (conditions.outputReaderGone) {
        int ends[2];
        if (::pipe(ends) != 0 || ::dup2(ends[1], STDOUT_FILENO) < 0)
            return false;
        ::close(ends[0]);
        ::close(ends[1]);
    }
    // Privileges go last, since the steps above may need them.
    if (conditions.withoutPrivileges && ::geteuid() == 0) {
        // The group goes first: after setuid the process has no right to change it.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            return false;
    }
    return true;
}

std::string RunInChild(const ChildConditions& conditions, const std::function<std::string()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "child not started: no pipe";
    // Otherwise the child would inherit unwritten stdio text and could print it a second time.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return "child not started: fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        RunChild(fds[1], conditions, body);
    }
    ::close(fds[1]);
    // End of file comes once no write end is open, which is why the parent has just closed its
    // own.
    std::string result = ReadAll(fds[0]);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status))
        return "child killed by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return "child exited with " + std::to_string(WEXITSTATUS(status));
    return result;
}

} // namespace testsupport
