// The files on POSIX systems: every name is taken relative to the current directory (AT_FDCWD), so the
// folder's own path is never turned into text and back.

#include "config/ConfigFiles.h"
#include "config/FileError.h"
#include "config/PreparedFile.h"
#include "config/TemporaryNames.h"
#include "config/WritingLock.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trovix {
namespace {

constexpr mode_t kNewFileMode = 0666; // narrowed by the umask, as for any new file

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

// A new temporary name of `name` at each call.
std::string NewTemporaryName(const std::string& name)
{
    static std::minstd_rand random(static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(::getpid()));
    return TemporaryNameOf(name, static_cast<std::uint32_t>(random()) ^ (static_cast<std::uint32_t>(random()) << 16));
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

// Refuses what the new file must not take the place of. Returns the status of a regular file it
// replaces, whose owner and permissions the new one keeps.
std::optional<struct stat> CheckReplaceable(const std::string& name)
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
    // A rename could replace a write-protected file; the user protected it, so it is refused, also
    // when root, whom the permission bits do not stop, runs the program.
    if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0)
        ThrowFileError("create", name, Reason(errno));
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        ThrowFileError("create", name, Reason(EACCES));
    return status;
}

// What a file system answers when it cannot keep owners or permission bits at all (FAT and exFAT,
// many FUSE and network file systems), or when this user may not give the file away: the new file
// then keeps the file system's own, which is no reason to fail the write.
bool CannotKeepOwnership(int error)
{
    return error == ENOSYS || error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL;
}

// Gives the new file the owner, group and permission bits of `old` as far as this user and the file
// system allow. Root keeps the owner, so that a `sudo` run leaves the user's files the user's; a
// set-user-id, set-group-id or sticky bit is never carried over. Returns 0 or the error of a failure
// that is one (an I/O error, say).
int KeepOwnership(int fd, const struct stat& old)
{
    const uid_t owner = ::geteuid() == 0 ? old.st_uid : static_cast<uid_t>(-1);
    if (::fchown(fd, owner, old.st_gid) != 0 && !CannotKeepOwnership(errno))
        return errno;
    if (::fchmod(fd, old.st_mode & 0777) != 0 && !CannotKeepOwnership(errno))
        return errno;
    return 0;
}

} // namespace

// The temporary file of ours beside the name, removed again unless it was renamed.
class PreparedFile::Temporary {
public:
    explicit Temporary(const std::string& name)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_name = NewTemporaryName(name);
            const int fd = ::openat(AT_FDCWD, m_name.c_str(),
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
    ~Temporary()
    {
        if (!m_renamed)
            ::unlinkat(AT_FDCWD, m_name.c_str(), 0);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // Writes all of `text`: 0, or the error that stopped it.
    int write(std::string_view text)
    {
        while (!text.empty()) {
            const ssize_t written = ::write(m_file->get(), text.data(), text.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return written < 0 ? errno : ENOSPC;
            text.remove_prefix(static_cast<std::size_t>(written));
        }
        return 0;
    }

    // Gives it what it keeps of the file it replaces, puts it on disk and closes it: 0, or the error.
    int finish(const std::optional<struct stat>& replaced)
    {
        if (replaced) {
            if (const int error = KeepOwnership(m_file->get(), *replaced))
                return error;
        }
        if (::fsync(m_file->get()) != 0)
            return errno;
        return m_file->close();
    }

    int renameOver(const std::string& name)
    {
        if (const int error = RenameOver(m_name, name))
            return error;
        m_renamed = true;
        return 0;
    }

private:
    std::string m_name;
    std::unique_ptr<Descriptor> m_file;
    bool m_renamed = false;
};

PreparedFile::PreparedFile(const std::string& name, std::string_view text)
    : m_name(name)
{
    const std::optional<struct stat> replaced = CheckReplaceable(name);

    const FileSizeSignalIgnored fileSizeSignalIgnored;
    m_temporary = std::make_unique<Temporary>(name);
    if (const int error = m_temporary->write(text))
        ThrowFileError("write", name, Reason(error));
    if (const int error = m_temporary->finish(replaced))
        ThrowFileError("write", name, Reason(error));
}

PreparedFile::~PreparedFile() = default;

void PreparedFile::putInPlace()
{
    if (const int error = m_temporary->renameOver(m_name))
        ThrowFileError("write", m_name, Reason(error));
}

std::string SystemReason(int error)
{
    return Reason(error);
}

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
    // A folder this user may write but not list cannot be opened to be synced: like a file system that
    // cannot sync a folder, that is no failed write.
    if (folder.get() < 0)
        return errno == EACCES || errno == EPERM ? 0 : errno;
    if (::fsync(folder.get()) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

void EnterFolder(const std::string& folder)
{
    if (::chdir(folder.c_str()) != 0)
        throw ConfigError("Cannot open folder " + folder + " (" + Reason(errno) + ")");
}

// The starting folder is held open; O_PATH asks for no right to it, so a folder this user may enter but
// not list is held too.
#ifndef O_PATH
#define O_PATH O_RDONLY
#endif
class StartingFolder::Handle {
public:
    Descriptor folder{::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)};
};

StartingFolder::StartingFolder()
    : m_handle(std::make_unique<Handle>())
{
}

StartingFolder::~StartingFolder()
{
    // Nothing is left to do where it is gone.
    if (m_handle->folder.get() >= 0 && ::fchdir(m_handle->folder.get()) != 0)
        return;
}

void StartingFolder::enter(const std::string& folder)
{
    if (m_handle->folder.get() >= 0 && ::fchdir(m_handle->folder.get()) != 0)
        throw ConfigError("Cannot open folder " + folder + " (" + Reason(errno) + ")");
    EnterFolder(folder);
}

std::vector<std::string> TemporaryFilesOf(const std::string& name)
{
    std::vector<std::string> found;
    DIR* folder = ::opendir(".");
    if (!folder)
        return found;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view entryName = entry->d_name;
        if (!IsTemporaryNameOf(entryName, name))
            continue;
        struct stat status {};
        if (::fstatat(::dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            found.emplace_back(entryName);
    }
    ::closedir(folder);
    return found;
}

bool LeftoverHoldsExactly(const std::string& leftover, const std::string& name, std::string_view text)
{
    // Without following a link, and without waiting on a FIFO put there since it was listed.
    const Descriptor file(::openat(AT_FDCWD, leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1)
        return false;
    // Our writes give a file to this user, or as root to the owner of the file it replaces; they never
    // set a set-user-id, set-group-id or sticky bit, nor write a file its owner may not write.
    struct stat replaced {};
    const bool ownedAsOurs = status.st_uid == ::geteuid()
                             || (::geteuid() == 0 && ::fstatat(AT_FDCWD, name.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) == 0
                                 && status.st_uid == replaced.st_uid);
    if (!ownedAsOurs || (status.st_mode & (S_ISUID | S_ISGID | S_ISVTX)) || !(status.st_mode & S_IWUSR)
        || static_cast<std::size_t>(status.st_size) != text.size())
        return false;
    // One byte more than the text is asked for, so that a file that grew since its size was read shows.
    std::string bytes(text.size() + 1, '\0');
    std::size_t size = 0;
    while (size < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + size, bytes.size() - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    return std::string_view(bytes.data(), size) == text;
}

void RemoveFile(const std::string& name)
{
    ::unlinkat(AT_FDCWD, name.c_str(), 0);
}

int RenameOver(const std::string& from, const std::string& to)
{
    return ::renameat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str()) == 0 ? 0 : errno;
}

// The folder's lock is an flock on the folder itself: nothing is added to it, and a copy that ends,
// however it ends, lets go of it.
class WritingLock::SystemLock {
public:
    explicit SystemLock(int fd)
        : folder(fd)
    {
    }
    Descriptor folder;
};

WritingLock::WritingLock(std::chrono::milliseconds wait)
{
    auto lock = std::make_unique<SystemLock>(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (lock->folder.get() < 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(lock->folder.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
        if (std::chrono::steady_clock::now() >= deadline) {
            m_state = State::Busy;
            return;
        }
        std::this_thread::sleep_for(kTryAgainAfter);
    }
    m_lock = std::move(lock);
    m_state = State::Held;
}

WritingLock::~WritingLock() = default;

bool ReadRegularFile(const std::string& name, const std::function<void(const ReadBytes&)>& readText)
{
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

    readText(
        [&](char* buffer, std::size_t capacity) {
            for (;;) {
                const ssize_t size = ::read(file.get(), buffer, capacity);
                if (size >= 0)
                    return static_cast<std::size_t>(size);
                if (errno != EINTR)
                    ThrowFileError("read", name, Reason(errno));
            }
        });
    return true;
}

} // namespace trovix
