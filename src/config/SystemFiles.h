#pragma once

// The system's file calls that the two files' writes and reads are made of, and nothing more: what a
// write does (both files prepared before either is put in place, temporary names, the lock's wait,
// leftovers, the bounded read) is written once above them (PreparedFile.cpp, WritingLock.cpp,
// ConfigFiles.cpp). One implementation per system, holding the calls only: SystemFilesPosix.cpp and
// SystemFilesWindows.cpp. Every name is relative to the current directory; errors are the system's own
// numbers (errno, or a Windows error code), 0 for none.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace trovix::systemfiles {

using Error = int;

// A file (or folder) the system holds open for this program, closed when the object goes.
class Handle {
public:
    Handle() = default;
    explicit Handle(std::intptr_t value)
        : m_value(value)
    {
    }
    ~Handle();
    Handle(Handle&& other) noexcept
        : m_value(other.release())
    {
    }
    Handle& operator=(Handle&& other) noexcept;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool valid() const;
    std::intptr_t get() const { return m_value; }
    // Closes it now: 0, or the error the close reported (a late write error on some file systems).
    Error close();

private:
    std::intptr_t release();

    std::intptr_t m_value = kNone;
    static constexpr std::intptr_t kNone = -1;
};

// What a new file keeps of the regular file it takes the place of: on POSIX systems its owner, group and
// permission bits, on Windows its hidden, system and archive attributes.
struct Replaced {
    bool exists = false;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t mode = 0;
    std::uint32_t attributes = 0;
};

// Whether a new file may take the place of `name`, in the system's words where it may not (a folder, a
// FIFO, a device, a write-protected file), and what it keeps of a file it replaces. A link is replaced,
// never followed; no file at all is replaced by a new one.
struct Replaceable {
    std::string refusal; // empty where it may
    Replaced replaced;
};
Replaceable CheckReplaceable(const std::string& name);

// Creates the file `name`, which must not exist yet, for writing, with nobody else let in while it is
// written: 0, or the error (one that AlreadyExists takes for a name taken, as NameTaken is).
Error CreateNew(const std::string& name, const Replaced& replaced, Handle& file);
bool AlreadyExists(Error error);
Error NameTaken();
// Writes some of `size` bytes, as many as the system takes at once, into `written`: 0, or the error.
Error WriteSome(const Handle& file, const char* data, std::size_t size, std::size_t& written);
// The error of a write that wrote nothing: the disk is full.
Error DiskFull();
// Gives a new file what it keeps of the one it replaces, puts it on disk and closes it: 0, or the error.
Error FinishWriting(Handle& file, const Replaced& replaced);
// Renames `from` over `to` in one step, durably where the system can say so: 0, or the error.
Error RenameOver(const std::string& from, const std::string& to);
void RemoveFile(const std::string& name);
// Whether anything of that name is there (a link counts as itself), or it cannot be told (a card's read
// error, say).
enum class Presence { There, Missing, Unknown };
Presence PresenceOf(const std::string& name);

// Opens the regular file `name` to read it, letting others read it too: whether it is there and open,
// not there as a regular file (no file, a folder, a FIFO), or there but not to be opened.
enum class Opened { Missing, Open, CannotOpen };
Opened OpenToRead(const std::string& name, Handle& file);
// Reads up to `capacity` bytes into `got` (0 at the end): 0, or the error.
Error ReadSome(const Handle& file, char* buffer, std::size_t capacity, std::size_t& got);

// Opens `leftover` to read it where it could be what a write of ours of `name` left, `size` bytes long:
// a regular file with one link, owned as our writes own theirs (on Windows, hidden or system only where
// `name` is so), with no permission or attribute our writes never give. False for anything else.
bool OpenLeftover(const std::string& leftover, const std::string& name, std::size_t size, Handle& file);
// The regular files of the current directory whose names begin with `prefix` (links and folders are
// none), for the caller to look closer at.
std::vector<std::string> RegularFilesStartingWith(const std::string& prefix);

// The folder's lock, tried once: held (in `lock`), busy (another copy holds it), unavailable (the folder
// cannot be locked: one this user may not list, a file system without locks), or blocked (something
// else has the lock file's name, `error` saying why).
enum class LockTry { Held, Busy, Unavailable, Blocked };
LockTry TryLockFolder(Handle& lock, Error& error);

// The current directory, held so that it can be made current again however it is named by then: by a
// handle on POSIX systems, asking for no right to it (so a folder this user may enter but not list is
// held too); on Windows, which enters no folder by a handle, by its path in the system's own UTF-16.
class HeldFolder {
public:
    HeldFolder();
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // Makes it current again: 0, or the error (none where nothing could be held).
    Error makeCurrent() const;

private:
    struct Held;
    std::unique_ptr<Held> m_held;
};

// The current directory's path as the system spells it (UTF-8 on Windows), or empty when it has none.
std::string CurrentFolderPath();
Error ChangeFolder(const std::string& folder);
// Syncs the current directory, which makes a rename in it durable: 0, or the error (none where the file
// system or the system cannot sync a folder, or need not).
Error SyncCurrentFolder();
// The system's words for an error.
std::string Reason(Error error);
// A number that differs between copies of the program and between starts, to draw temporary names from.
std::uint32_t SeedForNames();

} // namespace trovix::systemfiles
