// The system's file calls on POSIX systems: every name is taken relative to the current directory
// (AT_FDCWD), so the folder's own path is never turned into text and back.

#include "config/SystemFiles.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trovix::systemfiles {
namespace {

constexpr mode_t kNewFileMode = 0666; // narrowed by the umask, as for any new file

int Fd(const Handle& handle)
{
    return static_cast<int>(handle.get());
}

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

// What a file system answers when it cannot keep owners or permission bits at all (FAT and exFAT,
// many FUSE and network file systems), or when this user may not give the file away: the new file
// then keeps the file system's own, which is no reason to fail the write.
bool CannotKeepOwnership(int error)
{
    return error == ENOSYS || error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL;
}

} // namespace

Handle::~Handle()
{
    if (valid())
        ::close(Fd(*this));
}

Handle& Handle::operator=(Handle&& other) noexcept
{
    if (this != &other) {
        if (valid())
            ::close(Fd(*this));
        m_value = other.release();
    }
    return *this;
}

bool Handle::valid() const
{
    return m_value >= 0;
}

std::intptr_t Handle::release()
{
    const std::intptr_t value = m_value;
    m_value = kNone;
    return value;
}

Error Handle::close()
{
    const int result = ::close(static_cast<int>(release()));
    return result == 0 ? 0 : errno;
}

Replaceable CheckReplaceable(const std::string& name)
{
    Replaceable replaceable;
    struct stat status {};
    if (::fstatat(AT_FDCWD, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            replaceable.refusal = Reason(errno);
        return replaceable;
    }
    if (S_ISLNK(status.st_mode))
        return replaceable; // the link itself is replaced; where it points is never touched
    if (S_ISDIR(status.st_mode)) {
        replaceable.refusal = Reason(EISDIR);
        return replaceable;
    }
    if (!S_ISREG(status.st_mode)) {
        replaceable.refusal = NotAFileReason(status.st_mode);
        return replaceable;
    }
    // A rename could replace a write-protected file; the user protected it, so it is refused, also
    // when root, whom the permission bits do not stop, runs the program.
    if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) {
        replaceable.refusal = Reason(errno);
        return replaceable;
    }
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        replaceable.refusal = Reason(EACCES);
        return replaceable;
    }
    replaceable.replaced = {true, status.st_uid, status.st_gid, status.st_mode, 0};
    return replaceable;
}

Error CreateNew(const std::string& name, const Replaced&, Handle& file)
{
    file = Handle(::openat(AT_FDCWD, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                           kNewFileMode));
    return file.valid() ? 0 : errno;
}

bool AlreadyExists(Error error)
{
    return error == EEXIST;
}

Error NameTaken()
{
    return EEXIST;
}

Error WriteSome(const Handle& file, const char* data, std::size_t size, std::size_t& written)
{
    const FileSizeSignalIgnored fileSizeSignalIgnored;
    for (;;) {
        const ssize_t result = ::write(Fd(file), data, size);
        if (result >= 0) {
            written = static_cast<std::size_t>(result);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

Error DiskFull()
{
    return ENOSPC;
}

Error FinishWriting(Handle& file, const Replaced& replaced)
{
    // The owner, group and permission bits of the file it replaces, as far as this user and the file
    // system allow. Root keeps the owner, so that a `sudo` run leaves the user's files the user's; a
    // set-user-id, set-group-id or sticky bit is never carried over.
    if (replaced.exists) {
        const uid_t owner = ::geteuid() == 0 ? replaced.owner : static_cast<uid_t>(-1);
        if (::fchown(Fd(file), owner, replaced.group) != 0 && !CannotKeepOwnership(errno))
            return errno;
        if (::fchmod(Fd(file), replaced.mode & 0777) != 0 && !CannotKeepOwnership(errno))
            return errno;
    }
    if (::fsync(Fd(file)) != 0)
        return errno;
    return file.close();
}

Error RenameOver(const std::string& from, const std::string& to)
{
    return ::renameat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str()) == 0 ? 0 : errno;
}

void RemoveFile(const std::string& name)
{
    ::unlinkat(AT_FDCWD, name.c_str(), 0);
}

Presence PresenceOf(const std::string& name)
{
    struct stat status {};
    if (::fstatat(AT_FDCWD, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return Presence::There;
    return errno == ENOENT ? Presence::Missing : Presence::Unknown;
}

Opened OpenToRead(const std::string& name, Handle& file)
{
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? Opened::Missing : Opened::CannotOpen;
    if (!S_ISREG(status.st_mode))
        return Opened::Missing;
    // Non-blocking, so that a FIFO put in its place since the look above cannot hang the start.
    file = Handle(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        return errno == ENOENT ? Opened::Missing : Opened::CannotOpen;
    if (::fstat(Fd(file), &status) != 0 || !S_ISREG(status.st_mode))
        return Opened::Missing;
    return Opened::Open;
}

Error ReadSome(const Handle& file, char* buffer, std::size_t capacity, std::size_t& got)
{
    for (;;) {
        const ssize_t size = ::read(Fd(file), buffer, capacity);
        if (size >= 0) {
            got = static_cast<std::size_t>(size);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

bool OpenLeftover(const std::string& leftover, const std::string& name, std::size_t size, Handle& file)
{
    // Without following a link, and without waiting on a FIFO put there since it was listed.
    file = Handle(::openat(AT_FDCWD, leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!file.valid() || ::fstat(Fd(file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1)
        return false;
    // Our writes give a file to this user, or as root to the owner of the file it replaces; they never
    // set a set-user-id, set-group-id or sticky bit, nor write a file its owner may not write.
    struct stat replaced {};
    const bool ownedAsOurs = status.st_uid == ::geteuid()
                             || (::geteuid() == 0 && ::fstatat(AT_FDCWD, name.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) == 0
                                 && status.st_uid == replaced.st_uid);
    return ownedAsOurs && !(status.st_mode & (S_ISUID | S_ISGID | S_ISVTX)) && (status.st_mode & S_IWUSR)
           && static_cast<std::size_t>(status.st_size) == size;
}

std::vector<std::string> RegularFilesStartingWith(const std::string& prefix)
{
    std::vector<std::string> found;
    DIR* folder = ::opendir(".");
    if (!folder)
        return found;
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        struct stat status {};
        if (::fstatat(::dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            found.emplace_back(entry->d_name);
    }
    ::closedir(folder);
    return found;
}

// The folder's lock is an flock on the folder itself, held open between tries: nothing is added to the
// folder, and a copy that ends, however it ends, lets go of it.
LockTry TryLockFolder(Handle& lock, Error& error)
{
    if (!lock.valid()) {
        lock = Handle(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!lock.valid()) {
            error = errno;
            return LockTry::Unavailable;
        }
    }
    if (::flock(Fd(lock), LOCK_EX | LOCK_NB) == 0)
        return LockTry::Held;
    error = errno;
    return errno == EWOULDBLOCK || errno == EINTR ? LockTry::Busy : LockTry::Unavailable;
}

std::string CurrentFolderPath()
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

Error ChangeFolder(const std::string& folder)
{
    return ::chdir(folder.c_str()) == 0 ? 0 : errno;
}

Error SyncCurrentFolder()
{
    const Handle folder(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder this user may write but not list cannot be opened to be synced: like a file system that
    // cannot sync a folder, that is no failed write.
    if (!folder.valid())
        return errno == EACCES || errno == EPERM ? 0 : errno;
    if (::fsync(Fd(folder)) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

std::string Reason(Error error)
{
    return std::strerror(error);
}

std::uint32_t SeedForNames()
{
    return static_cast<std::uint32_t>(std::time(nullptr)) ^ static_cast<std::uint32_t>(::getpid());
}

// O_PATH asks for no right to the folder.
#ifndef O_PATH
#define O_PATH O_RDONLY
#endif
struct HeldFolder::Held {
    Handle folder{::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)};
};

HeldFolder::HeldFolder()
    : m_held(std::make_unique<Held>())
{
}

HeldFolder::~HeldFolder() = default;

Error HeldFolder::makeCurrent() const
{
    if (!m_held->folder.valid())
        return 0;
    return ::fchdir(Fd(m_held->folder)) == 0 ? 0 : errno;
}

} // namespace trovix::systemfiles
