// The clock on the running system: an instant as local time (the tests run with the time zone UTC),
// over the whole range a stamp can show.

#include "config/DeviceSettings.h"

#include <doctest.h>

using namespace trovix;

TEST_CASE("an instant reads as the local date and time, up to the last second of 9999")
{
    struct Row {
        const char* why;
        ClockInstant instant;
        const char* stamp;
        int millisecond;
    };
    const Row rows[] = {
        {"the epoch", {0, 0}, "1970-01-01@00:00:00", 0},
        {"the worked example, fractions dropped", {1786761129, 999'999'999}, "2026-08-15@02:32:09", 999},
        {"past 2038-01-19, where a 32-bit time_t ends", {2208988800, 0}, "2040-01-01@00:00:00", 0},
        {"past 2262-04-11, where 64-bit nanoseconds end", {9223372800, 0}, "2262-04-12@00:00:00", 0},
        {"past 3000, where the C runtime of Windows ends", {32503680000, 0}, "3000-01-01@00:00:00", 0},
        {"the last second of 9999", {253402300799, 0}, "9999-12-31@23:59:59", 0},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        const ClockReading reading = LocalClockReadingAt(row.instant);
        CHECK(FormatDateTimeStamp(reading) == row.stamp);
        CHECK(reading.millisecond == row.millisecond);
    }
}
