#include "config/DeviceSettings.h"

#include <chrono>
#include <ctime>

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

ClockReading ReadLocalClock()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto sinceSecond = duration_cast<milliseconds>(now - system_clock::from_time_t(seconds));

    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    ClockReading reading;
    reading.year = local.tm_year + 1900;
    reading.month = local.tm_mon + 1;
    reading.day = local.tm_mday;
    reading.hour = local.tm_hour;
    reading.minute = local.tm_min;
    reading.second = local.tm_sec;
    reading.millisecond = static_cast<int>(sinceSecond.count());
    return reading;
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
