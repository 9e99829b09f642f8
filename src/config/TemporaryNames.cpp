#include "config/TemporaryNames.h"

namespace trovix {
namespace {

bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

std::string TemporaryPrefixOf(std::string_view name)
{
    return "." + std::string(name) + std::string(kTemporaryMark);
}

std::string TemporaryNameOf(std::string_view name, std::uint32_t random)
{
    std::string temporary = TemporaryPrefixOf(name);
    for (std::size_t i = 0; i < kTemporarySuffixLength; ++i) {
        temporary += kTemporarySuffixLetters[random % kTemporarySuffixLetters.size()];
        random /= static_cast<std::uint32_t>(kTemporarySuffixLetters.size());
    }
    return temporary;
}

bool IsTemporaryNameOf(std::string_view candidate, std::string_view name)
{
    const std::string prefix = TemporaryPrefixOf(name);
    if (candidate.size() != prefix.size() + kTemporarySuffixLength || candidate.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : candidate.substr(prefix.size())) {
        if (!IsLetterOrDigit(c))
            return false;
    }
    return true;
}

} // namespace trovix
