#pragma once

// The three settings the recorder takes, the exact bytes of the two texts this program writes, and the
// date-time stamp inside them. Pure functions over plain values: no files, no windows, no Qt.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace trovix {

// The two texts' names on the card: the recorder reads the first, this program the second.
inline constexpr char kDeviceSettingFileName[] = "setting.txt";
inline constexpr char kSavedChoicesFileName[] = "Save Config.txt";

enum class MotionChoice { Enable, Disable };
enum class FrameSizeChoice { P2160, P1440, P1080 };
enum class FrequencyChoice { Hz50, Hz60 };

inline constexpr std::array kMotionChoices{MotionChoice::Enable, MotionChoice::Disable};
inline constexpr std::array kFrameSizeChoices{FrameSizeChoice::P2160, FrameSizeChoice::P1440,
                                              FrameSizeChoice::P1080};
inline constexpr std::array kFrequencyChoices{FrequencyChoice::Hz50, FrequencyChoice::Hz60};

struct DeviceChoices {
    MotionChoice motion = MotionChoice::Enable;
    FrameSizeChoice frameSize = FrameSizeChoice::P2160;
    FrequencyChoice frequency = FrequencyChoice::Hz50;

    friend bool operator==(const DeviceChoices& a, const DeviceChoices& b)
    {
        return a.motion == b.motion && a.frameSize == b.frameSize && a.frequency == b.frequency;
    }
    friend bool operator!=(const DeviceChoices& a, const DeviceChoices& b) { return !(a == b); }
};

// One choice of any of the three settings, as the saved-choices reader reports them.
using Choice = std::variant<MotionChoice, FrameSizeChoice, FrequencyChoice>;
using ApplyChoice = std::function<void(const Choice&)>;

void ApplyChoiceTo(DeviceChoices& choices, const Choice& choice);

// What each choice is called on screen, in the window and the page, and what the command line takes for
// it too: "Enable", "2160P", "50Hz".
std::string_view ChoiceCaption(MotionChoice motion);
std::string_view ChoiceCaption(FrameSizeChoice frameSize);
std::string_view ChoiceCaption(FrequencyChoice frequency);
std::string_view ChoiceCaption(const Choice& choice);

// Full: the user's choices plus the logo and sensor entries. Default: the default values only.
enum class ConfigFlavour { Full, Default };

// Errors of this library carry the message the user is shown.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A moment on the system clock: whole seconds since 1970-01-01 00:00 UTC and the nanoseconds past them.
// Plain 64-bit seconds, so that every date up to 9999-12-31 (and far beyond) is held.
struct ClockInstant {
    std::int64_t secondsSinceEpoch = 0;
    std::int32_t nanoseconds = 0;
};

// One reading of the local wall clock, broken down. Milliseconds are carried only to be dropped.
struct ClockReading {
    int year = 0;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The system clock now.
ClockInstant ReadSystemClock();

// The local wall clock at `instant`: the machine's time zone and daylight-saving rule applied.
ClockReading LocalClockReadingAt(ClockInstant instant);

// One reading of `clock`, as local time: every field comes from that one reading.
ClockReading ReadLocalClock(const std::function<ClockInstant()>& clock = ReadSystemClock);

// "yyyy-mm-dd@hh:nn:ss", 19 characters, 24-hour clock, no locale involved.
std::string FormatDateTimeStamp(const ClockReading& reading);

// Whether `text` has the form of a stamp: its digits and separators where FormatDateTimeStamp puts them.
bool IsDateTimeStamp(std::string_view text);

// The single lines "MotionSensitivity=1", "VideoSize=0", "Flicker=1" and so on.
std::string ComposeMotionLine(MotionChoice motion);
std::string ComposeFrameSizeLine(FrameSizeChoice frameSize);
std::string ComposeFrequencyLine(FrequencyChoice frequency);
// "DateTime=" and the stamp.
std::string ComposeDateTimeLine(std::string_view stamp);

// The contents of "setting.txt": lines joined by CR LF, nothing after the last line.
std::string ComposeDeviceSettingText(const DeviceChoices& choices, const std::string& stamp,
                                     ConfigFlavour flavour);

// Which command's text a device settings text is, by its lines as the recorder's file is read (the line
// rules of SplitLines): that of "Default setting" (Default: the defaults and a DateTime line, four lines),
// of "Create configuration file" (Full: three choices, a DateTime line and the two fixed entries, six
// lines), or neither (none: edited, cut short, a stamp of no stamp's form, another program's).
std::optional<ConfigFlavour> FlavourOfDeviceSettingText(std::string_view text);

// The contents of "Save Config.txt": the three choice lines of the device text.
std::string ComposeSavedChoicesText(const DeviceChoices& choices);

// Splits 8-bit text into lines the way the saved-choices file has always been read: CR LF, a lone CR
// and a lone LF each end a line, a terminator at the very end adds no empty line, and the first NUL
// ends the whole text.
std::vector<std::string> SplitLines(std::string_view text);

// Examines lines 1 to 3 of a saved-choices text and calls apply for each line that names a choice, as
// soon as it is compared. Throws ConfigError "List index out of bounds (n)" when line n (from 0) is
// missing, after applying what the earlier lines named.
void ParseSavedChoicesText(std::string_view text, const ApplyChoice& apply);

// Fills buffer with up to `capacity` next bytes of a text and returns how many: 0 at its end.
using ReadBytes = std::function<std::size_t(char* buffer, std::size_t capacity)>;

// How much of a saved-choices text is read at most: far more than three lines that name choices can
// take, so that a damaged file of any size (erased flash reads as gigabytes of 0xFF) costs nothing.
// Beyond it the text counts as ended.
inline constexpr std::size_t kSavedChoicesBytesExamined = 4096;

// ParseSavedChoicesText over the first kSavedChoicesBytesExamined bytes of a text handed over piece by
// piece, read only as far as the three examined lines reach (or the first NUL), and keeping of each
// line no more than a choice's line can be long. The result is the same as ParseSavedChoicesText of
// those first bytes.
void ParseSavedChoicesFrom(const ReadBytes& read, const ApplyChoice& apply);

// The same for a device settings text, whose first three lines are those of the saved choices, and one
// line more: returns the stamp of its fourth line, "DateTime=<stamp>", or empty when that line is
// missing or holds no stamp.
std::string ParseDeviceSettingFrom(const ReadBytes& read, const ApplyChoice& apply);

} // namespace trovix
