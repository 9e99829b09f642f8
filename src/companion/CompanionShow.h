#pragma once

// What the companion's --show tells of one folder, in lines a person reads and a script can take:
//   Save Config.txt: motion=disable flicker=60 size=1080     (or "absent"; "-" for a line naming none)
//   setting.txt: motion=disable flicker=60 size=1080 DateTime=2026-08-15@02:32:09
//   kind: create                                            (of setting.txt, where it is there: "default",
//                                                            "create" or "other", see FlavourOfDeviceSettingText)
//   pair: agree                                             (or "disagree", or "incomplete")
//   leftover: .Save Config.txt.trovix-tmp.ab3xy9            (one line for each)
// and, apart, what is amiss there, in the window's words.

#include <string>
#include <vector>

namespace core {

struct CardContents {
    std::vector<std::string> lines;    // for standard output
    std::vector<std::string> problems; // for standard error: a file that cannot be read, a pair that disagrees
};

// Reads the current directory, changing nothing in it: no leftover is removed, no write is finished.
CardContents ShowCard();

} // namespace core
