#pragma once

// What the window decides, written once for every front-end, the page's script included: what a reading
// of the working folder shows (the choices, the caption, the box), and whether a command writes or first
// shows what the folder holds now. Pure: the readings are made by whoever can read the folder (the
// programs from their files, FolderReading.h; the page from the bytes the browser hands it).

#include "config/DeviceSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace core {

// What a command says when the folder holds other saved choices than the window showed, and it shows
// them instead of writing.
inline constexpr char kSavedChoicesChanged[] =
    "Save Config.txt has changed since this window showed it; the choices shown are now those it holds, and "
    "nothing was written. Check them, and press the button again";

// What the window was shown of the working folder: the choices Save Config.txt names, whether it was
// all examined (the caption changes then), and the box the reading ended in. Taken at start, and again
// under the lock of every write, so that no write replaces saved choices the window has not shown.
struct FolderReading {
    std::vector<trovix::Choice> applied; // in the order the lines named them
    bool examinedAllThreeLines = false;  // the caption changes then
    std::string error;                   // the box's message, or empty

    // Whether there was a Save Config.txt to read at all.
    bool foundSavedChoices() const { return examinedAllThreeLines || !applied.empty() || !error.empty(); }

    friend bool operator==(const FolderReading& a, const FolderReading& b)
    {
        return a.applied == b.applied && a.examinedAllThreeLines == b.examinedAllThreeLines && a.error == b.error;
    }
    friend bool operator!=(const FolderReading& a, const FolderReading& b) { return !(a == b); }
};

// Reads one of the two files by the saved choices' rules, handing each choice it names to apply; false
// where the file is not there. Throws trovix::ConfigError with the box's message.
using ReadBack = std::function<bool(const trovix::ApplyChoice& apply)>;

// A reading as a start makes it: Save Config.txt's choices, and, where `deviceSetting` is given (the
// pair can be compared: no other copy is writing it), whether setting.txt names the same three.
FolderReading ReadingOf(const ReadBack& savedChoices, const ReadBack* deviceSetting);

// What the window shows of a reading: the defaults, with each choice it names in their place; the
// caption of a start, or after a restore; the reading's box, if any.
struct ShownWindow {
    trovix::DeviceChoices checked;
    std::string caption;
    std::string box;
};
ShownWindow WhatTheWindowShows(const FolderReading& reading);

// Whether a command writes, reading the folder under its lock as `now`; where it does not, the window
// shows `now` instead, with `box`. It writes only over saved choices the window shows (`shown`): where
// the folder holds others, they are shown first and the next press writes. A folder of which the window
// has shown nothing (`shown` none: a card picked now, in the page) is written at once where it holds no
// saved choices, or holds those that are checked, whole and agreeing; otherwise it is shown first.
struct CommandDecision {
    bool writes = false;
    std::string box; // where it does not write: what is said, or empty
};
CommandDecision DecideCommand(const std::optional<FolderReading>& shown, const FolderReading& now,
                              const trovix::DeviceChoices& checked);

// One command per window, however fast the presses come: none while one is under way, and none once the
// window is closing.
class OneCommandAtATime {
public:
    // Whether a command may run now; it is under way from then until it ends.
    bool begin();
    void end();
    // The window is closing: no command runs any more.
    void close() { m_closing = true; }
    bool closing() const { return m_closing; }
    // The window is back (the page's, after its downloads): commands run again.
    void reopen() { m_closing = false; }

private:
    bool m_underWay = false;
    bool m_closing = false;
};

} // namespace core
