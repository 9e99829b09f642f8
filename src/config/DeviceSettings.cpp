/*
 * Turns the recorder's three choices into captions, single lines and whole texts, and recognises
 * such a text when it is read back. Both composers build on the same line functions, so the first
 * three lines of a device text in the Full flavour equal the saved-choices text for the same
 * choices. Recognition runs the other way: it parses the choices and stamp out of a text, composes
 * it again and compares the lines, so a change to the composed format also changes what is
 * recognised.
 */
#include "config/DeviceSettings.h"

#include <initializer_list>

namespace trovix {
namespace {

constexpr std::string_view kLineSeparator = "\r\n";

// Flicker and VideoSize codes look inverted on purpose: the recorder defines them that way.
char MotionCode(MotionChoice motion)
{
    return motion == MotionChoice::Enable ? '1' : '0';
}

char FrameSizeCode(FrameSizeChoice frameSize)
{
    switch (frameSize) {
    case FrameSizeChoice::P2160: return '0';
    case FrameSizeChoice::P1440: return '1';
    case FrameSizeChoice::P1080: return '2';
    }
    // Reached only by a value outside the enumerators; it gets the same code as P2160.
    return '0';
}

char FrequencyCode(FrequencyChoice frequency)
{
    return frequency == FrequencyChoice::Hz50 ? '1' : '0';
}

std::string Entry(std::string_view key, std::string_view value)
{
    std::string line(key);
    line += '=';
    line += value;
    return line;
}

std::string JoinLines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines) {
        // Empty text marks the first line, so "A=1" and "B=2" give "A=1", CR LF, "B=2" with no
        // terminator at the end. This relies on the first line not being empty.
        if (!text.empty())
            text += kLineSeparator;
        text += line;
    }
    return text;
}

} // namespace

void ApplyChoiceTo(DeviceChoices& choices, const Choice& choice)
{
    // A Choice holds one alternative, so one field is set and the other two keep their values.
    if (const auto* motion = std::get_if<MotionChoice>(&choice))
        choices.motion = *motion;
    else if (const auto* frameSize = std::get_if<FrameSizeChoice>(&choice))
        choices.frameSize = *frameSize;
    else if (const auto* frequency = std::get_if<FrequencyChoice>(&choice))
        choices.frequency = *frequency;
}

std::string_view ChoiceCaption(MotionChoice motion)
{
    switch (motion) {
    case MotionChoice::Enable: return "Enable";
    case MotionChoice::Disable: return "Disable";
    }
    return {};
}

std::string_view ChoiceCaption(FrameSizeChoice frameSize)
{
    switch (frameSize) {
    case FrameSizeChoice::P2160: return "2160P";
    case FrameSizeChoice::P1440: return "1440P";
    case FrameSizeChoice::P1080: return "1080P";
    }
    return {};
}

std::string_view ChoiceCaption(FrequencyChoice frequency)
{
    switch (frequency) {
    case FrequencyChoice::Hz50: return "50Hz";
    case FrequencyChoice::Hz60: return "60Hz";
    }
    return {};
}

std::string_view ChoiceCaption(const Choice& choice)
{
    // The held type selects the enum overload by exact match, so this does not call itself again.
    return std::visit([](auto value) { return ChoiceCaption(value); }, choice);
}

std::string ComposeMotionLine(MotionChoice motion)
{
    return Entry("MotionSensitivity", std::string(1, MotionCode(motion)));
}

std::string ComposeFrameSizeLine(FrameSizeChoice frameSize)
{
    return Entry("VideoSize", std::string(1, FrameSizeCode(frameSize)));
}

std::string ComposeFrequencyLine(FrequencyChoice frequency)
{
    return Entry("Flicker", std::string(1, FrequencyCode(frequency)));
}

std::string ComposeDateTimeLine(std::string_view stamp)
{
    return Entry("DateTime", stamp);
}

std::string ComposeDeviceSettingText(const DeviceChoices& choices, const std::string& stamp,
                                     ConfigFlavour flavour)
{
    if (flavour == ConfigFlavour::Default) {
        const DeviceChoices defaults;
        // The caller's choices are ignored here; only the stamp is used.
        return JoinLines({ComposeMotionLine(defaults.motion), ComposeFrameSizeLine(defaults.frameSize),
                          ComposeFrequencyLine(defaults.frequency), ComposeDateTimeLine(stamp)});
    }
    return JoinLines({ComposeMotionLine(choices.motion), ComposeFrameSizeLine(choices.frameSize),
                      ComposeFrequencyLine(choices.frequency), ComposeDateTimeLine(stamp),
                      Entry("TimeStampLogoTXT", "@"), Entry("SensorFlip", "1")});
}

std::optional<ConfigFlavour> FlavourOfDeviceSettingText(std::string_view text)
{
    const std::vector<std::string> lines = SplitLines(text);
    constexpr std::size_t kDateTimeLine = 3;
    const std::string key = ComposeDateTimeLine({});
    // The size test must come first, as it guards the index. It also ensures that the three lines
    // parsed below exist.
    if (lines.size() <= kDateTimeLine || lines[kDateTimeLine].compare(0, key.size(), key) != 0)
        return std::nullopt;
    const std::string stamp = lines[kDateTimeLine].substr(key.size());
    if (!IsDateTimeStamp(stamp))
        return std::nullopt;
    DeviceChoices choices;
    int named = 0;
    ParseSavedChoicesText(text, [&](const Choice& choice) {
        ApplyChoiceTo(choices, choice);
        ++named;
    });
    // A line naming no choice would leave a default in its field, passing for something read.
    if (named != 3)
        return std::nullopt;
    for (const ConfigFlavour flavour : {ConfigFlavour::Default, ConfigFlavour::Full}) {
        // Default composes four lines and Full six, so at most one can match. Four lines with
        // MotionSensitivity=0 match neither: Default writes 1 there, and Full is longer.
        if (SplitLines(ComposeDeviceSettingText(choices, stamp, flavour)) == lines)
            return flavour;
    }
    return std::nullopt;
}

std::string ComposeSavedChoicesText(const DeviceChoices& choices)
{
    return JoinLines({ComposeMotionLine(choices.motion), ComposeFrameSizeLine(choices.frameSize),
                      ComposeFrequencyLine(choices.frequency)});
}

} // namespace trovix
