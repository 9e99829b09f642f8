// no_rename_over_fs BACKING MOUNTPOINT: mounts the folder BACKING at MOUNTPOINT through FUSE, in the
// foreground, as a file system that will not rename a file over another (trixie's fusefat, some FUSE
// and MTP mounts): such a rename fails with EEXIST, a rename to a free name goes through. Everything
// else is passed on to BACKING. Ends when it is unmounted (fusermount3 -u MOUNTPOINT).

#define FUSE_USE_VERSION 31
#define _GNU_SOURCE

#include <fuse.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

static int backing = -1; // the backing folder, every path relative to it

// The path relative to the backing folder: "." for the top.
static const char* In(const char* path)
{
    while (*path == '/')
        ++path;
    return *path ? path : ".";
}

static int Result(int result)
{
    return result < 0 ? -errno : result;
}

static int GetAttributes(const char* path, struct stat* status, struct fuse_file_info* file)
{
    if (file)
        return Result(fstat((int)file->fh, status));
    return Result(fstatat(backing, In(path), status, AT_SYMLINK_NOFOLLOW));
}

static int ReadLink(const char* path, char* buffer, size_t size)
{
    const ssize_t length = readlinkat(backing, In(path), buffer, size - 1);
    if (length < 0)
        return -errno;
    buffer[length] = '\0';
    return 0;
}

static int ReadFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset, struct fuse_file_info* file,
                      enum fuse_readdir_flags flags)
{
    (void)offset;
    (void)file;
    (void)flags;
    const int fd = openat(backing, In(path), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return -errno;
    DIR* folder = fdopendir(fd);
    if (!folder) {
        close(fd);
        return -errno;
    }
    for (struct dirent* entry; (entry = readdir(folder));) {
        struct stat status = {0};
        status.st_ino = entry->d_ino;
        status.st_mode = DTTOIF(entry->d_type);
        if (fill(buffer, entry->d_name, &status, 0, 0))
            break;
    }
    closedir(folder);
    return 0;
}

static int MakeFolder(const char* path, mode_t mode)
{
    return Result(mkdirat(backing, In(path), mode));
}

static int Unlink(const char* path)
{
    return Result(unlinkat(backing, In(path), 0));
}

static int RemoveFolder(const char* path)
{
    return Result(unlinkat(backing, In(path), AT_REMOVEDIR));
}

static int SymbolicLink(const char* target, const char* path)
{
    return Result(symlinkat(target, backing, In(path)));
}

// What this file system is for.
static int Rename(const char* from, const char* to, unsigned int flags)
{
    struct stat status;
    if (flags || fstatat(backing, In(to), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return -EEXIST;
    return Result(renameat(backing, In(from), backing, In(to)));
}

static int Link(const char* from, const char* to)
{
    return Result(linkat(backing, In(from), backing, In(to), 0));
}

static int ChangeMode(const char* path, mode_t mode, struct fuse_file_info* file)
{
    if (file)
        return Result(fchmod((int)file->fh, mode));
    return Result(fchmodat(backing, In(path), mode, 0));
}

static int ChangeOwner(const char* path, uid_t owner, gid_t group, struct fuse_file_info* file)
{
    if (file)
        return Result(fchown((int)file->fh, owner, group));
    return Result(fchownat(backing, In(path), owner, group, AT_SYMLINK_NOFOLLOW));
}

static int Truncate(const char* path, off_t size, struct fuse_file_info* file)
{
    if (file)
        return Result(ftruncate((int)file->fh, size));
    const int fd = openat(backing, In(path), O_WRONLY);
    if (fd < 0)
        return -errno;
    const int result = Result(ftruncate(fd, size));
    close(fd);
    return result;
}

static int SetTimes(const char* path, const struct timespec times[2], struct fuse_file_info* file)
{
    if (file)
        return Result(futimens((int)file->fh, times));
    return Result(utimensat(backing, In(path), times, AT_SYMLINK_NOFOLLOW));
}

static int Open(const char* path, struct fuse_file_info* file)
{
    const int fd = openat(backing, In(path), file->flags & ~O_NOFOLLOW);
    if (fd < 0)
        return -errno;
    file->fh = (uint64_t)fd;
    return 0;
}

static int Create(const char* path, mode_t mode, struct fuse_file_info* file)
{
    const int fd = openat(backing, In(path), file->flags | O_CREAT, mode);
    if (fd < 0)
        return -errno;
    file->fh = (uint64_t)fd;
    return 0;
}

static int Read(const char* path, char* buffer, size_t size, off_t offset, struct fuse_file_info* file)
{
    (void)path;
    return Result((int)pread((int)file->fh, buffer, size, offset));
}

static int Write(const char* path, const char* buffer, size_t size, off_t offset, struct fuse_file_info* file)
{
    (void)path;
    return Result((int)pwrite((int)file->fh, buffer, size, offset));
}

static int StatFileSystem(const char* path, struct statvfs* status)
{
    (void)path;
    return Result(fstatvfs(backing, status));
}

static int Release(const char* path, struct fuse_file_info* file)
{
    (void)path;
    close((int)file->fh);
    return 0;
}

static int Sync(const char* path, int dataOnly, struct fuse_file_info* file)
{
    (void)path;
    return Result(dataOnly ? fdatasync((int)file->fh) : fsync((int)file->fh));
}

static int SyncFolder(const char* path, int dataOnly, struct fuse_file_info* file)
{
    (void)path;
    (void)dataOnly;
    (void)file;
    return Result(fsync(backing));
}

static void* Start(struct fuse_conn_info* connection, struct fuse_config* config)
{
    (void)connection;
    // Every call reaches this program: nothing is answered from the kernel's caches.
    config->use_ino = 1;
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    // A file removed while still open (a lock removed as it is closed) goes at once, as on a card,
    // and is not renamed to .fuse_hidden... until its release, which the kernel sends some time after
    // the last close: a test that lists the folder would see it.
    config->hard_remove = 1;
    return NULL;
}

static const struct fuse_operations kOperations = {
    .init = Start,
    .getattr = GetAttributes,
    .readlink = ReadLink,
    .readdir = ReadFolder,
    .mkdir = MakeFolder,
    .unlink = Unlink,
    .rmdir = RemoveFolder,
    .symlink = SymbolicLink,
    .rename = Rename,
    .link = Link,
    .chmod = ChangeMode,
    .chown = ChangeOwner,
    .truncate = Truncate,
    .utimens = SetTimes,
    .open = Open,
    .create = Create,
    .read = Read,
    .write = Write,
    .statfs = StatFileSystem,
    .release = Release,
    .fsync = Sync,
    .fsyncdir = SyncFolder,
};

int main(int argc, char* argv[])
{
    if (argc != 3) {
        fprintf(stderr, "usage: no_rename_over_fs BACKING MOUNTPOINT\n");
        return 2;
    }
    backing = open(argv[1], O_RDONLY | O_DIRECTORY);
    if (backing < 0) {
        perror(argv[1]);
        return 1;
    }
    // In the foreground, one thread: its end says it is unmounted.
    static char foreground[] = "-f", oneThread[] = "-s";
    char* arguments[] = {argv[0], foreground, oneThread, argv[2], NULL};
    return fuse_main(4, arguments, &kOperations, NULL);
}
