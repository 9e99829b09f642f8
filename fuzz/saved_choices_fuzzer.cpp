// Fuzzes the read-back of "Save Config.txt" on raw bytes: the line splitting, the three comparisons and
// the choices handed on, both over the whole text and as the file is really read (in pieces, stopping
// after the examined lines). Every input is checked against a second, deliberately plain statement of
// the rules written here, independently of the reader's own code, applied to the whole text, or to as
// much of it as the file reader may read.

#include "config/DeviceSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace trovix;

namespace {

[[noreturn]] void Fail(const char* reader, const char* what)
{
    std::fprintf(stderr, "saved_choices_fuzzer: %s%s\n", reader, what);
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
        Fail("", "SplitLines differs from the reference");

    // What the reader applied and the error it threw, over the whole text and piece by piece.
    struct Outcome {
        std::vector<Choice> applied;
        std::string error;
    };
    const auto outcomeOf = [](const auto& parse) {
        Outcome outcome;
        try {
            parse([&](const Choice& choice) { outcome.applied.push_back(choice); });
        } catch (const ConfigError& e) {
            outcome.error = e.what();
        }
        return outcome;
    };
    const Outcome whole = outcomeOf([&](const ApplyChoice& apply) { ParseSavedChoicesText(text, apply); });

    // Pieces of varying sizes, so that line ends, CR LF pairs and NULs fall on every kind of border.
    std::size_t offset = 0;
    std::size_t pieceNumber = size;
    const ReadBytes readInPieces = [&](char* buffer, std::size_t capacity) {
        const std::size_t wanted = 1 + (pieceNumber++ * 7) % 23;
        const std::size_t piece = std::min({wanted, capacity, size - offset});
        std::copy(data + offset, data + offset + piece, buffer);
        offset += piece;
        return piece;
    };
    const Outcome bounded = outcomeOf([&](const ApplyChoice& apply) { ParseSavedChoicesFrom(readInPieces, apply); });

    // The file is read no further than its first bytes: the reference then sees only those.
    const std::vector<std::string> boundedLines = ReferenceLines(data, std::min(size, kSavedChoicesBytesExamined));
    for (const Outcome* outcome : {&whole, &bounded}) {
        const char* reader = outcome == &whole ? "whole text: " : "read in pieces: ";
        const std::vector<std::string>& lines = outcome == &whole ? expectedLines : boundedLines;
        const std::string expectedError =
            lines.size() < 3 ? "List index out of bounds (" + std::to_string(lines.size()) + ")" : "";
        if (outcome->applied.size() > 3)
            Fail(reader, "more than three choices applied");
        if (outcome->applied != ReferenceChoices(lines))
            Fail(reader, "choices applied differ from the reference (or are out of line order)");
        if (outcome->error != expectedError)
            Fail(reader, "a wrong error, an error without a missing line, or a missing line without one");
    }
    if (offset > kSavedChoicesBytesExamined)
        Fail("read in pieces: ", "read past the bound");
    return 0;
}
