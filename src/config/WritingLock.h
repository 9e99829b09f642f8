#pragma once

// One copy of this program at a time writes in a folder: two started on one card (a double-click
// twice, two users of a shared folder) would otherwise interleave their renames, and each one's
// clean-up would remove the other's temporary files while it writes them. Every write, and the start's
// reading of the pair, holds the lock of the current directory; so every temporary file of ours found
// while it is held is a leftover of a writer that is gone. One implementation per system.

#include <chrono>
#include <memory>

namespace trovix {

// How long a copy waits for another one's write to end: a write takes milliseconds, even on a slow card.
inline constexpr std::chrono::milliseconds kWaitForAnotherWriter{10000};
// How long a starting copy waits to read the pair between another one's writes: its window must not wait
// on a card that has stalled another copy.
inline constexpr std::chrono::milliseconds kWaitAtStart{200};
// While it waits, it tries again after this long.
inline constexpr std::chrono::milliseconds kTryAgainAfter{20};

// Where the system needs a file to lock (Windows), its name in the folder.
inline constexpr char kLockFileName[] = ".trovix-setup.lock";

class WritingLock {
public:
    enum class State {
        Held,        // no other copy writes here until this one is released
        Busy,        // another copy held it for the whole wait
        Unavailable, // the folder cannot be locked (one this user may not list, a file system without locks)
        Blocked,     // something else has the lock file's name (Windows: a folder, a file nobody may open)
    };

    explicit WritingLock(std::chrono::milliseconds wait = kWaitForAnotherWriter);
    ~WritingLock();

    WritingLock(const WritingLock&) = delete;
    WritingLock& operator=(const WritingLock&) = delete;

    State state() const { return m_state; }
    bool held() const { return m_state == State::Held; }
    // The system's error number of what blocked it.
    int error() const { return m_error; }

private:
    class SystemLock; // the system's handle that holds it

    std::unique_ptr<SystemLock> m_lock;
    State m_state = State::Unavailable;
    int m_error = 0;
};

// What a write says when another copy is still writing after the wait.
inline constexpr char kAnotherWriterReason[] = "another copy of this program is writing in this folder";

} // namespace trovix
