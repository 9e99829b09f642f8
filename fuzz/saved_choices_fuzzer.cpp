// Fuzzes the read-back of "Save Config.txt" on raw bytes: the line splitting, the three comparisons and
// the choices handed on. Every input is checked against a second, deliberately plain statement of the
// rules written here, independently of the reader's own code.

#include "config/DeviceSettings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace trovix;

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "saved_choices_fuzzer: %s\n", what);
    std::abort();
}

// The line rules as a byte-by-byte state machine: CR, LF and CR LF end a line, a line is only added at
// the end if it has bytes, and the first NUL ends the text.
std::vector<std::string> ReferenceLines(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines;
    std::string current;
    bool afterCarriageReturn = false;
    for (std::size_t i = 0; i < size && data[i] != 0; ++i) {
        const char byte = static_cast<char>(data[i]);
        const bool lineFeedClosingPair = afterCarriageReturn && byte == '\n';
        afterCarriageReturn = false;
        if (lineFeedClosingPair)
            continue;
        if (byte == '\r' || byte == '\n') {
            lines.push_back(current);
            current.clear();
            afterCarriageReturn = byte == '\r';
        } else {
            current += byte;
        }
    }
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

// What each of the first three lines must name, spelled out.
std::vector<Choice> ReferenceChoices(const std::vector<std::string>& lines)
{
    std::vector<Choice> choices;
    if (lines.size() > 0) {
        if (lines[0] == "MotionSensitivity=1")
            choices.emplace_back(MotionChoice::Enable);
        else if (lines[0] == "MotionSensitivity=0")
            choices.emplace_back(MotionChoice::Disable);
    }
    if (lines.size() > 1) {
        if (lines[1] == "VideoSize=0")
            choices.emplace_back(FrameSizeChoice::P2160);
        else if (lines[1] == "VideoSize=1")
            choices.emplace_back(FrameSizeChoice::P1440);
        else if (lines[1] == "VideoSize=2")
            choices.emplace_back(FrameSizeChoice::P1080);
    }
    if (lines.size() > 2) {
        if (lines[2] == "Flicker=1")
            choices.emplace_back(FrequencyChoice::Hz50);
        else if (lines[2] == "Flicker=0")
            choices.emplace_back(FrequencyChoice::Hz60);
    }
    return choices;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> expectedLines = ReferenceLines(data, size);

    if (SplitLines(text) != expectedLines)
        Fail("SplitLines differs from the reference");

    std::vector<Choice> applied;
    std::string error;
    try {
        ParseSavedChoicesText(text, [&](const Choice& choice) { applied.push_back(choice); });
    } catch (const ConfigError& e) {
        error = e.what();
    }

    if (applied.size() > 3)
        Fail("more than three choices applied");
    if (applied != ReferenceChoices(expectedLines))
        Fail("choices applied differ from the reference (or are out of line order)");

    const bool tooShort = expectedLines.size() < 3;
    if (tooShort != !error.empty())
        Fail("an error without a missing line, or a missing line without an error");
    if (tooShort && error != "List index out of bounds (" + std::to_string(expectedLines.size()) + ")")
        Fail("wrong error text for a short file");
    return 0;
}
