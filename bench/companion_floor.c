/* The floor of the companion's --write: a small C program that makes, for each folder it is given, the
 * system calls a write of both files needs and no more: the folder entered and locked, scanned once for
 * leftovers, both files read once, each new file made beside its name, written, given its owner and
 * mode, synced, both renamed over their names, the folder synced, each file named on standard output.
 * Its bytes are fixed, not composed: it stands for what the system costs, not for the program.
 *
 *   companion_floor FOLDER...
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static const char kSetting[] = "MotionSensitivity=0\r\nVideoSize=0\r\nFlicker=0\r\nDateTime=2026-08-15@02:32:09"
                               "\r\nTimeStampLogoTXT=@\r\nSensorFlip=1";
static const char kSaved[] = "MotionSensitivity=0\r\nVideoSize=0\r\nFlicker=0";

static void ReadOnce(const char* name)
{
    char buffer[4096];
    const int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        while (read(fd, buffer, sizeof buffer) > 0) {
        }
        close(fd);
    }
}

static int Prepare(const char* temporary, const char* text)
{
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    const size_t size = strlen(text);
    const int ok = write(fd, text, size) == (ssize_t)size && fchown(fd, geteuid(), getegid()) == 0
                   && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    return close(fd) == 0 && ok ? 0 : -1;
}

int main(int argc, char* argv[])
{
    const int start = open(".", O_RDONLY | O_PATH | O_DIRECTORY | O_CLOEXEC);
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        if (fchdir(start) != 0 || chdir(argv[i]) != 0) {
            status = 1;
            continue;
        }
        const int lock = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        flock(lock, LOCK_EX | LOCK_NB);
        DIR* folder = opendir(".");
        if (folder) {
            while (readdir(folder)) {
            }
            closedir(folder);
        }
        ReadOnce("Save Config.txt");
        ReadOnce("setting.txt");
        if (Prepare(".setting.txt.floor", kSetting) != 0 || Prepare(".Save Config.txt.floor", kSaved) != 0
            || rename(".setting.txt.floor", "setting.txt") != 0 || rename(".Save Config.txt.floor", "Save Config.txt") != 0) {
            status = 1;
        }
        const int synced = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        fsync(synced);
        close(synced);
        close(lock);
        char line[8192];
        for (int file = 0; file < 2; ++file) {
            const int size = snprintf(line, sizeof line, "%s/%s\n", argv[i], file == 0 ? "setting.txt" : "Save Config.txt");
            if (size > 0 && write(STDOUT_FILENO, line, (size_t)size) != size)
                status = 1;
        }
    }
    return status;
}
