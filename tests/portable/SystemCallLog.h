#pragma once

// What the code under test asks of the system when it writes and reads files, and the failures of a
// file system that cannot do some of it. The implementation (one per system) defines the system's file
// calls in the test program itself, which the linker then takes instead of the system's: each is noted,
// failed when asked, or passed on. Compile it into the test program, not through a library, which the
// linker would pass over. Not thread-safe: for single-threaded tests.

#include <string>
#include <vector>

namespace testsupport::systemcalls {

// The calls on files opened while recording, in order, in one vocabulary for every system:
//   "open Save Config.txt O_NONBLOCK"   a file opened (O_NONBLOCK: without waiting; POSIX only; on
//                                       Windows " to read" where it is opened to be read only)
//   "write .setting.txt.trovix-tmp.Ab3xY9"
//   "sync .setting.txt.trovix-tmp.Ab3xY9"   its data put on disk (fsync, FlushFileBuffers); "sync ." the folder
//   "rename .setting.txt.trovix-tmp.Ab3xY9 setting.txt"   with " write-through" when Windows is asked to
//                                                           return only once it is on disk
//   "remove .setting.txt.trovix-old.Ab3xY9"   a file removed
//   "fchmod …", "fchown …"              ownership kept (POSIX only)
//   "list ."                            the folder's entries listed (opendir, FindFirstFileW)
//   "lock ."                            a try to take the folder's lock (flock); on Windows
//                                       "lock .trovix-setup.lock", a try to open the lock file
class Recording {
public:
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    std::vector<std::string> calls() const;
};

// Makes the call `call` of the vocabulary above ("sync", "rename", "fchmod", "fchown", "open <name>",
// and on Windows "open *", every open) fail with the system's error `error` while the object lives,
// after `after` calls that succeed; `times` calls, or every one after them where it is -1.
class Failing {
public:
    Failing(const char* call, int error, int after = 0, int times = -1);
    ~Failing();
    Failing(const Failing&) = delete;
    Failing& operator=(const Failing&) = delete;
};

// Makes every write take at most `most` bytes of what it is given while the object lives, as a system
// may (a pipe, a signal, a file system that writes in pieces).
class ShortWrites {
public:
    explicit ShortWrites(unsigned most);
    ~ShortWrites();
    ShortWrites(const ShortWrites&) = delete;
    ShortWrites& operator=(const ShortWrites&) = delete;
};

// Makes a rename onto a name that is there fail as a file system that will not rename over a file
// does (trixie's fusefat, some FUSE and MTP mounts: EEXIST, ERROR_ALREADY_EXISTS) while the object
// lives; a rename to a free name goes through.
class RenameOverRefused {
public:
    RenameOverRefused();
    ~RenameOverRefused();
    RenameOverRefused(const RenameOverRefused&) = delete;
    RenameOverRefused& operator=(const RenameOverRefused&) = delete;
};

// The program stopped (a crash, a pulled card) after `renames` renames: from then on, while the object
// lives, every rename, removal and creation of a file fails, so that the folder stays as the stop left
// it, whatever the code then tries.
class StoppedAfterRenames {
public:
    explicit StoppedAfterRenames(int renames);
    ~StoppedAfterRenames();
    StoppedAfterRenames(const StoppedAfterRenames&) = delete;
    StoppedAfterRenames& operator=(const StoppedAfterRenames&) = delete;
};

} // namespace testsupport::systemcalls
