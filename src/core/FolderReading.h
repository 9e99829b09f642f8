#pragma once

// What the window was shown of the working folder: the choices Save Config.txt names, whether it was
// all examined (the caption changes then), and the box the reading ended in. Taken at start, and again
// under the lock of every write, so that no write replaces saved choices the window has not shown: where
// another copy wrote since, or the start could not read the pair while that copy held the folder, the
// command shows what the folder holds now instead of writing.

#include "config/DeviceSettings.h"

#include <string>
#include <vector>

namespace core {

struct FolderReading {
    std::vector<trovix::Choice> applied; // in the order the lines named them
    bool retitled = false;               // all three lines were examined
    std::string error;                   // the box's message, or empty

    friend bool operator==(const FolderReading& a, const FolderReading& b)
    {
        return a.applied == b.applied && a.retitled == b.retitled && a.error == b.error;
    }
    friend bool operator!=(const FolderReading& a, const FolderReading& b) { return !(a == b); }
};

// Reads the folder as a start does. Where `lockHeld` (the folder's WritingLock is this copy's), a write
// that was stopped between its two files is finished first, and the pair is compared after; otherwise
// another copy may be writing the pair, and only Save Config.txt is read.
FolderReading ReadFolder(bool lockHeld);

} // namespace core
