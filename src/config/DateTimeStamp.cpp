#include "config/DeviceSettings.h"

#include <ctime>

#ifdef _WIN32
#include <windows.h>
#endif

namespace trovix {
namespace {

// Digits by hand rather than through a formatter, so that no locale can change them.
void AppendZeroPadded(std::string& out, int value, std::size_t width)
{
    const std::string digits = std::to_string(value);
    if (digits.size() < width)
        out.append(width - digits.size(), '0');
    out += digits;
}

} // namespace

#ifdef _WIN32

namespace {
// Windows counts 100-nanosecond ticks from 1601-01-01 UTC.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
} // namespace

ClockInstant ReadSystemClock()
{
    // Not the precise clock, which Windows 7 lacks (the program would not start there): the stamp keeps
    // whole seconds.
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const std::int64_t ticks = (std::int64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return {ticks / kTicksPerSecond - kSecondsFrom1601To1970,
            static_cast<std::int32_t>(ticks % kTicksPerSecond * 100)};
}

ClockReading LocalClockReadingAt(ClockInstant instant)
{
    // Through the system's own calendar, which reaches the year 30827 (the C runtime stops at 3000).
    const std::int64_t ticks = (instant.secondsSinceEpoch + kSecondsFrom1601To1970) * kTicksPerSecond
                               + instant.nanoseconds / 100;
    FILETIME utcTime{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    if (!FileTimeToSystemTime(&utcTime, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        throw ConfigError("The clock reads a date that cannot be shown");
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond,
            local.wMilliseconds};
}

#else

ClockInstant ReadSystemClock()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return {static_cast<std::int64_t>(now.tv_sec), static_cast<std::int32_t>(now.tv_nsec)};
}

ClockReading LocalClockReadingAt(ClockInstant instant)
{
    const auto seconds = static_cast<std::time_t>(instant.secondsSinceEpoch);
    std::tm local{};
    if (!::localtime_r(&seconds, &local))
        throw ConfigError("The clock reads a date that cannot be shown");
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
            static_cast<int>(instant.nanoseconds / 1'000'000)};
}

#endif

ClockReading ReadLocalClock(const std::function<ClockInstant()>& clock)
{
    return LocalClockReadingAt(clock());
}

bool IsDateTimeStamp(std::string_view text)
{
    // The stamp of a reading whose every field is a run of nines has the form's separators in place and
    // a digit wherever any stamp has one.
    const std::string form = FormatDateTimeStamp({9999, 99, 99, 99, 99, 99});
    if (text.size() != form.size())
        return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (form[i] == '9' ? !digit : text[i] != form[i])
            return false;
    }
    return true;
}

std::string FormatDateTimeStamp(const ClockReading& reading)
{
    std::string stamp;
    stamp.reserve(19);
    AppendZeroPadded(stamp, reading.year, 4);
    stamp += '-';
    AppendZeroPadded(stamp, reading.month, 2);
    stamp += '-';
    AppendZeroPadded(stamp, reading.day, 2);
    stamp += '@';
    AppendZeroPadded(stamp, reading.hour, 2);
    stamp += ':';
    AppendZeroPadded(stamp, reading.minute, 2);
    stamp += ':';
    AppendZeroPadded(stamp, reading.second, 2);
    return stamp;
}

} // namespace trovix
