#include "core/ClockTicks.h"

#include <algorithm>

namespace core {

int MillisecondsToNextSecond(const trovix::ClockInstant& now)
{
    constexpr std::int32_t kNanosecondsPerMillisecond = 1'000'000;
    // Whole milliseconds past the second, dropped: what is left is rounded up, never short.
    const int elapsed = std::clamp(now.nanoseconds, 0, 999'999'999) / kNanosecondsPerMillisecond;
    return kClockIntervalMs - elapsed;
}

} // namespace core
