/*
 * Builds and recognises the names of temporary and moved-aside files. Both kinds share one form: a
 * dot, the file's name, a mark, then a suffix. The public functions differ only in the mark they
 * hand to the helpers, and building and recognising take their prefix from the same place. Nothing
 * here touches the disk.
 */
#include "config/TemporaryNames.h"

namespace trovix {
namespace {

// Plain ASCII ranges, so the answer does not change with the locale.
bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string PrefixOf(std::string_view name, std::string_view mark)
{
    return "." + std::string(name) + std::string(mark);
}

std::string NameOf(std::string_view name, std::string_view mark, std::uint32_t random)
{
    std::string named = PrefixOf(name, mark);
    // Takes base-36 digits of random, lowest first: 37 gives "bbaaaa". As 36^6 is below 2^32, two
    // numbers 36^6 apart give the same name.
    for (std::size_t i = 0; i < kTemporarySuffixLength; ++i) {
        named += kTemporarySuffixLetters[random % kTemporarySuffixLetters.size()];
        random /= static_cast<std::uint32_t>(kTemporarySuffixLetters.size());
    }
    return named;
}

bool IsNameOf(std::string_view candidate, std::string_view name, std::string_view mark)
{
    const std::string prefix = PrefixOf(name, mark);
    // The exact length is required, so a longer name that merely begins with the prefix is
    // refused.
    if (candidate.size() != prefix.size() + kTemporarySuffixLength || candidate.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : candidate.substr(prefix.size())) {
        if (!IsLetterOrDigit(c))
            return false;
    }
    return true;
}

} // namespace

std::string TemporaryPrefixOf(std::string_view name)
{
    return PrefixOf(name, kTemporaryMark);
}

std::string TemporaryNameOf(std::string_view name, std::uint32_t random)
{
    return NameOf(name, kTemporaryMark, random);
}

bool IsTemporaryNameOf(std::string_view candidate, std::string_view name)
{
    return IsNameOf(candidate, name, kTemporaryMark);
}

std::string MovedAsidePrefixOf(std::string_view name)
{
    return PrefixOf(name, kMovedAsideMark);
}

std::string MovedAsideNameOf(std::string_view name, std::uint32_t random)
{
    return NameOf(name, kMovedAsideMark, random);
}

bool IsMovedAsideNameOf(std::string_view candidate, std::string_view name)
{
    return IsNameOf(candidate, name, kMovedAsideMark);
}

bool IsLeftoverNameOf(std::string_view candidate, std::string_view name)
{
    return IsTemporaryNameOf(candidate, name) || IsMovedAsideNameOf(candidate, name);
}

} // namespace trovix
