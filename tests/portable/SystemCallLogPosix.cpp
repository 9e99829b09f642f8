// Fortified, the C library's headers define open() inline, which would clash with the one here.
#undef _FORTIFY_SOURCE

#include "SystemCallLog.h"
#include "SystemCallNotes.h"

#include <cerrno>
#include <cstdarg>
#include <string>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport::systemcalls;

namespace {

// The C library's own function of that name.
template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool Fails(const char* call)
{
    int error = 0;
    if (!FailsNow(call, error))
        return false;
    errno = error;
    return true;
}

mode_t ModeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

// A creation refused, as by a program that has stopped.
bool CreationStopped(int flags)
{
    // Only opens with O_CREAT are refused, so existing files can still be read after the stop.
    if (!(flags & O_CREAT) || !HasStopped())
        return false;
    errno = EIO;
    return true;
}

int Opened(int fd, const char* path, int flags)
{
    // A failed open is not noted. The name is kept as given, without the folder openat was handed.
    if (fd >= 0)
        NoteOpen(fd, path, (flags & O_NONBLOCK) ? " O_NONBLOCK" : "");
    return fd;
}

} // namespace

extern "C" {

// Fails the open of `path` when asked ("open ."), before the C library is asked.
bool OpenFails(const char* path)
{
    // The path must match the test's text exactly: a failure set for "open ." does not touch "./".
    return Fails(("open " + std::string(path)).c_str());
}

int open(const char* path, int flags, ...)
{
    if (OpenFails(path) || CreationStopped(flags))
        return -1;
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return Opened(Next<int (*)(const char*, int, mode_t)>("open")(path, flags, mode), path, flags);
}

int open64(const char* path, int flags, ...)
{
    if (OpenFails(path) || CreationStopped(flags))
        return -1;
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return Opened(Next<int (*)(const char*, int, mode_t)>("open64")(path, flags, mode), path, flags);
}

int openat(int folder, const char* path, int flags, ...)
{
    if (OpenFails(path) || CreationStopped(flags))
        return -1;
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return Opened(Next<int (*)(int, const char*, int, mode_t)>("openat")(folder, path, flags, mode), path, flags);
}

int openat64(int folder, const char* path, int flags, ...)
{
    if (OpenFails(path) || CreationStopped(flags))
        return -1;
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    return Opened(Next<int (*)(int, const char*, int, mode_t)>("openat64")(folder, path, flags, mode), path, flags);
}

ssize_t write(int fd, const void* buffer, size_t size)
{
    NoteOn("write", fd);
    // With a limit of 4, a write of 10 bytes hands on 4 and returns at most 4, so the caller has
    // to come back for the rest, and each try is noted.
    return Next<ssize_t (*)(int, const void*, size_t)>("write")(fd, buffer, static_cast<size_t>(WritableNow(size)));
}

int fsync(int fd)
{
    // Noted before the failure is looked up, so a sync that is made to fail is in the log too.
    NoteOn("sync", fd);
    if (Fails("sync"))
        return -1;
    return Next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd)
{
    NoteOn("sync", fd);
    // Shares the name "sync" with fsync, so one countdown covers both.
    if (Fails("sync"))
        return -1;
    return Next<int (*)(int)>("fdatasync")(fd);
}

int fchmod(int fd, mode_t mode)
{
    NoteOn("fchmod", fd);
    if (Fails("fchmod"))
        return -1;
    return Next<int (*)(int, mode_t)>("fchmod")(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group)
{
    NoteOn("fchown", fd);
    if (Fails("fchown"))
        return -1;
    return Next<int (*)(int, uid_t, gid_t)>("fchown")(fd, owner, group);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    Note(std::string("rename ") + from + " " + to);
    if (Fails("rename"))
        return -1;
    struct stat status {};
    // AT_SYMLINK_NOFOLLOW makes a link count as a name that is there, even when its target is
    // gone. A rename refused here returns before the stop's count is touched.
    if (RenameOverIsRefused() && ::fstatat(toFolder, to, &status, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    // Passing true spends one of the renames left, so this comes after the other refusals, just
    // before the real call.
    if (HasStopped(true)) {
        errno = EIO;
        return -1;
    }
    return Next<int (*)(int, const char*, int, const char*)>("renameat")(fromFolder, from, toFolder, to);
}

int unlinkat(int folder, const char* path, int flags)
{
    Note(std::string("remove ") + path);
    // The removal is already noted, so tries made after the stop still show in the log.
    if (HasStopped()) {
        errno = EIO;
        return -1;
    }
    return Next<int (*)(int, const char*, int)>("unlinkat")(folder, path, flags);
}

int flock(int fd, int operation)
{
    NoteOn("lock", fd);
    return Next<int (*)(int, int)>("flock")(fd, operation);
}

DIR* opendir(const char* name)
{
    Note(std::string("list ") + name);
    return Next<DIR* (*)(const char*)>("opendir")(name);
}

int close(int fd)
{
    // Forgotten on close because the system may give the same number to a later file, whose calls
    // would otherwise be logged under the old name.
    ForgetHandle(fd);
    return Next<int (*)(int)>("close")(fd);
}

} // extern "C"
