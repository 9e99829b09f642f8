#include "config/DeviceSettings.h"

#include <optional>

namespace trovix {
namespace {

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

} // namespace

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    while (at(pos) != '\0') {
        const std::size_t start = pos;
        while (at(pos) != '\0' && at(pos) != '\r' && at(pos) != '\n')
            ++pos;
        lines.emplace_back(text.substr(start, pos - start));
        if (at(pos) == '\r')
            ++pos;
        if (at(pos) == '\n')
            ++pos;
    }
    return lines;
}

void ParseSavedChoicesText(std::string_view text, const ApplyChoice& apply)
{
    const std::vector<std::string> lines = SplitLines(text);
    if (auto motion = ChoiceNamedBy(LineAt(lines, 0), kMotionChoices, ComposeMotionLine))
        apply(*motion);
    if (auto frameSize = ChoiceNamedBy(LineAt(lines, 1), kFrameSizeChoices, ComposeFrameSizeLine))
        apply(*frameSize);
    if (auto frequency = ChoiceNamedBy(LineAt(lines, 2), kFrequencyChoices, ComposeFrequencyLine))
        apply(*frequency);
}

} // namespace trovix
