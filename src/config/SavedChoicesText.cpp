#include "config/DeviceSettings.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace trovix {
namespace {

// The restore looks at the first three lines only; a device settings text has its stamp on the fourth.
constexpr std::size_t kExaminedLines = 3;
constexpr std::size_t kDateTimeLine = 3;

// Longer than any line that names a choice, so a line cut to this length plus one byte still matches
// nothing, as the whole line would.
constexpr std::size_t kLongestLineKept = 32;

constexpr std::size_t kReadPieceSize = 4096;

// The line rules as a byte-by-byte machine, so that a text can arrive in pieces of any size.
class LineSplitter {
public:
    LineSplitter(std::size_t maxLines, std::size_t maxLineLength)
        : m_maxLines(maxLines)
        , m_maxLineLength(maxLineLength)
    {
    }

    // Takes the next piece of the text. False once nothing that follows can change the lines: the first
    // NUL was reached, or the wanted number of lines is complete.
    bool feed(std::string_view piece)
    {
        for (const char byte : piece) {
            if (!take(byte))
                return false;
        }
        return true;
    }

    // The text has ended: a last line without terminator still counts.
    std::vector<std::string> finish()
    {
        if (m_state == State::InLine)
            endLine();
        m_state = State::Ended;
        return std::move(m_lines);
    }

private:
    enum class State { LineStart, InLine, AfterCarriageReturn, Ended };

    bool take(char byte)
    {
        if (m_state == State::AfterCarriageReturn) {
            m_state = State::LineStart;
            if (byte == '\n')
                return true; // the LF of a CR LF pair
        }
        if (m_state == State::LineStart) {
            if (byte == '\0') {
                m_state = State::Ended;
                return false;
            }
            m_current.clear();
            m_state = State::InLine;
        }
        if (m_state == State::Ended)
            return false;

        switch (byte) {
        case '\0':
            endLine();
            m_state = State::Ended;
            return false;
        case '\r':
            endLine();
            m_state = State::AfterCarriageReturn;
            break;
        case '\n':
            endLine();
            m_state = State::LineStart;
            break;
        default:
            if (m_current.size() <= m_maxLineLength)
                m_current += byte;
            return true;
        }
        if (m_lines.size() == m_maxLines)
            m_state = State::Ended;
        return m_state != State::Ended;
    }

    void endLine() { m_lines.push_back(std::move(m_current)); }

    const std::size_t m_maxLines;
    const std::size_t m_maxLineLength;
    State m_state = State::LineStart;
    std::string m_current;
    std::vector<std::string> m_lines;
};

// The choice whose line is exactly `line`, byte for byte, if any.
template <typename Value, std::size_t N, typename ComposeLine>
std::optional<Value> ChoiceNamedBy(const std::string& line, const std::array<Value, N>& values,
                                   ComposeLine composeLine)
{
    for (Value value : values) {
        if (line == composeLine(value))
            return value;
    }
    return std::nullopt;
}

const std::string& LineAt(const std::vector<std::string>& lines, std::size_t index)
{
    if (index >= lines.size())
        throw ConfigError("List index out of bounds (" + std::to_string(index) + ")");
    return lines[index];
}

void ApplySavedChoiceLines(const std::vector<std::string>& lines, const ApplyChoice& apply)
{
    if (auto motion = ChoiceNamedBy(LineAt(lines, 0), kMotionChoices, ComposeMotionLine))
        apply(*motion);
    if (auto frameSize = ChoiceNamedBy(LineAt(lines, 1), kFrameSizeChoices, ComposeFrameSizeLine))
        apply(*frameSize);
    if (auto frequency = ChoiceNamedBy(LineAt(lines, 2), kFrequencyChoices, ComposeFrequencyLine))
        apply(*frequency);
}

// The first `count` lines of a text handed over piece by piece, within kSavedChoicesBytesExamined bytes,
// each kept to kLongestLineKept bytes and one more.
std::vector<std::string> FirstLinesFrom(const ReadBytes& read, std::size_t count)
{
    LineSplitter splitter(count, kLongestLineKept);
    char piece[kReadPieceSize];
    std::size_t left = kSavedChoicesBytesExamined;
    while (left > 0) {
        const std::size_t size = std::min(read(piece, std::min(sizeof piece, left)), left);
        if (size == 0 || !splitter.feed(std::string_view(piece, size)))
            break;
        left -= size;
    }
    return splitter.finish();
}

} // namespace

std::vector<std::string> SplitLines(std::string_view text)
{
    constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();
    LineSplitter splitter(kUnlimited, kUnlimited);
    splitter.feed(text);
    return splitter.finish();
}

void ParseSavedChoicesText(std::string_view text, const ApplyChoice& apply)
{
    ApplySavedChoiceLines(SplitLines(text), apply);
}

void ParseSavedChoicesFrom(const ReadBytes& read, const ApplyChoice& apply)
{
    ApplySavedChoiceLines(FirstLinesFrom(read, kExaminedLines), apply);
}

std::string ParseDeviceSettingFrom(const ReadBytes& read, const ApplyChoice& apply)
{
    const std::vector<std::string> lines = FirstLinesFrom(read, kDateTimeLine + 1);
    ApplySavedChoiceLines(lines, apply);
    if (lines.size() <= kDateTimeLine)
        return {};
    const std::string& line = lines[kDateTimeLine];
    const std::string key = ComposeDateTimeLine({});
    if (line.compare(0, key.size(), key) != 0 || !IsDateTimeStamp(std::string_view(line).substr(key.size())))
        return {};
    return line.substr(key.size());
}

} // namespace trovix
