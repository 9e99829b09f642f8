#pragma once

// When the clock box is brought up to date: once a second, each tick at the start of a second of the
// computer's clock, so that the box shows a second as it begins, as a phone's clock beside it does.

#include "config/DeviceSettings.h"

#include <string_view>

namespace core {

inline constexpr int kClockIntervalMs = 1000;
// Seven spaces before the stamp move it towards the middle of the clock box.
inline constexpr std::string_view kClockIndent = "       ";

// How long from `now` until the computer's clock begins its next second, in whole milliseconds rounded
// up (1 to kClockIntervalMs), so that a tick asked for then shows the second as it begins. Each tick is
// aimed anew from its own reading, so that the ticks never drift from the clock, however late each
// comes; one that came a little early is aimed at the end of the second it still reads.
int MillisecondsToNextSecond(const trovix::ClockInstant& now);

} // namespace core
