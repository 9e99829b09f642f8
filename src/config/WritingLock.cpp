// The folder's lock, waited for as long as another copy's write may take, over the system's one try
// (SystemFiles.h).

#include "config/WritingLock.h"

#include "config/SystemFiles.h"

#include <thread>

namespace trovix {

class WritingLock::SystemLock {
public:
    systemfiles::Handle handle;
};

WritingLock::WritingLock(std::chrono::milliseconds wait)
{
    // Kept local until the lock is held, so m_lock stays null in every other state.
    auto lock = std::make_unique<SystemLock>();
    // A steady clock, so setting the computer's time cannot stretch or cut the wait.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        switch (systemfiles::TryLockFolder(lock->handle, m_error)) {
        case systemfiles::LockTry::Held:
            m_lock = std::move(lock);
            m_state = State::Held;
            return;
        case systemfiles::LockTry::Unavailable:
            m_state = State::Unavailable;
            return;
        case systemfiles::LockTry::Blocked:
            m_state = State::Blocked;
            return;
        case systemfiles::LockTry::Busy:
            break;
        }
        // Checked after a try, so even a wait of zero tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            m_state = State::Busy;
            return;
        }
        std::this_thread::sleep_for(kTryAgainAfter);
    }
}

// Defined here because unique_ptr needs the complete SystemLock to delete it.
WritingLock::~WritingLock() = default;

} // namespace trovix
