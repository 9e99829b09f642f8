// The files on POSIX systems: every name is taken relative to the current directory (AT_FDCWD), so the
// folder's own path is never turned into text and back.

#include "config/ConfigFiles.h"
#include "config/FileError.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trovix {
namespace {

constexpr mode_t kNewFileMode = 0666; // narrowed by the umask, as for any new file
constexpr std::size_t kTemporarySuffixLength = 6;

std::string Reason(int error)
{
    return std::strerror(error);
}

// A file descriptor, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }

    // Closes it now: 0, or the error the close reported (a late write error on some file systems).
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// A file-size limit makes the kernel send SIGXFSZ, which ends the process; ignored, the write fails
// with EFBIG like a full disk and the user is told.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &m_previous);
    }
    ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &m_previous, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction m_previous {};
};

std::string TemporaryPrefix(const std::string& name)
{
    return "." + name + kTemporaryMark;
}

std::string TemporarySuffix()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::minstd_rand random(static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(::getpid()));
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    std::string suffix;
    for (std::size_t i = 0; i < kTemporarySuffixLength; ++i)
        suffix += kLetters[letter(random)];
    return suffix;
}

// Temporary files of ours that a write interrupted at the worst moment (a crash, a pulled card) left.
void RemoveLeftovers(const std::string& name)
{
    DIR* folder = ::opendir(".");
    if (!folder)
        return; // housekeeping only: the write itself will say what is wrong
    const std::string prefix = TemporaryPrefix(name);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view entryName = entry->d_name;
        if (entryName.size() != prefix.size() + kTemporarySuffixLength || entryName.substr(0, prefix.size()) != prefix)
            continue;
        struct stat status {};
        if (::fstatat(::dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

const char* NotAFileReason(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "Is a FIFO, not a regular file";
    if (S_ISSOCK(mode))
        return "Is a socket, not a regular file";
    if (S_ISCHR(mode))
        return "Is a character device, not a regular file";
    if (S_ISBLK(mode))
        return "Is a block device, not a regular file";
    return "Is not a regular file";
}

// Refuses what the new file must not take the place of. Returns the permissions of a regular file it
// replaces, which the new one keeps.
std::optional<mode_t> CheckReplaceable(const std::string& name)
{
    struct stat status {};
    if (::fstatat(AT_FDCWD, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        ThrowFileError("create", name, Reason(errno));
    }
    if (S_ISLNK(status.st_mode))
        return std::nullopt; // the link itself is replaced; where it points is never touched
    if (S_ISDIR(status.st_mode))
        ThrowFileError("create", name, Reason(EISDIR));
    if (!S_ISREG(status.st_mode))
        ThrowFileError("create", name, NotAFileReason(status.st_mode));
    // A rename could replace a write-protected file; the user protected it, so it is refused.
    if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0)
        ThrowFileError("create", name, Reason(errno));
    return status.st_mode & 07777;
}

// A new temporary file of ours beside `name`, removed again unless the write gets to rename it.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& name)
        : m_name(name)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_temporaryName = TemporaryPrefix(name) + TemporarySuffix();
            const int fd = ::openat(AT_FDCWD, m_temporaryName.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, kNewFileMode);
            if (fd >= 0) {
                m_file = std::make_unique<Descriptor>(fd);
                return;
            }
            if (errno != EEXIST)
                ThrowFileError("create", name, Reason(errno));
        }
        ThrowFileError("create", name, Reason(EEXIST));
    }
    ~TemporaryFile()
    {
        if (!m_renamed)
            ::unlinkat(AT_FDCWD, m_temporaryName.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void write(std::string_view text)
    {
        while (!text.empty()) {
            const ssize_t written = ::write(m_file->get(), text.data(), text.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                fail(written < 0 ? errno : ENOSPC);
            text.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // Gives the new file the permissions of the one it replaces, puts it on disk and closes it.
    void finish(std::optional<mode_t> permissions)
    {
        if (permissions && ::fchmod(m_file->get(), *permissions) != 0)
            fail(errno);
        if (::fsync(m_file->get()) != 0)
            fail(errno);
        if (const int error = m_file->close())
            fail(error);
    }

    // Puts it in the place of `name`: a file, or a link, of that name is replaced in one step.
    void renameOverTheName()
    {
        if (::renameat(AT_FDCWD, m_temporaryName.c_str(), AT_FDCWD, m_name.c_str()) != 0)
            fail(errno);
        m_renamed = true;
    }

    [[noreturn]] void fail(int error) const { ThrowFileError("write", m_name, Reason(error)); }

private:
    std::string m_name;
    std::string m_temporaryName;
    std::unique_ptr<Descriptor> m_file;
    bool m_renamed = false;
};

} // namespace

std::string WorkingFolderPath()
{
    std::string path(256, '\0');
    while (!::getcwd(path.data(), path.size())) {
        if (errno != ERANGE)
            return {};
        path.resize(path.size() * 2);
    }
    path.resize(std::strlen(path.c_str()));
    return path;
}

int SyncWorkingFolder()
{
    const Descriptor folder(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return errno;
    if (::fsync(folder.get()) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

void WriteTextFile(const std::string& name, std::string_view text, FolderSync syncFolder)
{
    const std::optional<mode_t> permissions = CheckReplaceable(name);
    RemoveLeftovers(name);

    const FileSizeSignalIgnored fileSizeSignalIgnored;
    TemporaryFile file(name);
    file.write(text);
    file.finish(permissions);
    file.renameOverTheName();
    // The rename itself is only durable once the folder is synced too.
    if (const int error = syncFolder())
        file.fail(error);
}

bool ParseSavedChoices(const ApplyChoice& apply)
{
    const std::string name = kSavedChoicesFileName;
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)
            return false;
        ThrowCannotOpen(name);
    }
    if (!S_ISREG(status.st_mode))
        return false;

    // Non-blocking, so that a FIFO put in its place since the look above cannot hang the start.
    const Descriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT)
            return false;
        ThrowCannotOpen(name);
    }
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;

    ParseSavedChoicesFrom(
        [&](char* buffer, std::size_t capacity) {
            for (;;) {
                const ssize_t size = ::read(file.get(), buffer, capacity);
                if (size >= 0)
                    return static_cast<std::size_t>(size);
                if (errno != EINTR)
                    ThrowFileError("read", name, Reason(errno));
            }
        },
        apply);
    return true;
}

} // namespace trovix
