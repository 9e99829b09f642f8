#pragma once

// What a write names the temporary files it makes beside setting.txt and Save Config.txt, and what counts
// as one of them when it is found later. One rule for every front-end that writes a card: a card moves
// between computers, and a write stopped by one program (a crash, a pulled card) is finished, or its
// leftovers removed, by whichever program, on whichever system, runs there next.

#include <cstdint>
#include <string>
#include <string_view>

namespace trovix {

// ".<name>.trovix-tmp.<six letters>": hidden on POSIX systems, and next to the file it stands for.
inline constexpr std::string_view kTemporaryMark = ".trovix-tmp.";
inline constexpr std::size_t kTemporarySuffixLength = 6;

// The letters a write draws its suffix from: small letters and digits only, since Windows' names do not
// tell cases apart (two suffixes that differ in case alone would be one file there).
inline constexpr std::string_view kTemporarySuffixLetters = "abcdefghijklmnopqrstuvwxyz0123456789";

// A temporary name of `name`, its suffix drawn from `random` (each call a new one).
std::string TemporaryNameOf(std::string_view name, std::uint32_t random);

// Whether `candidate` is named as a temporary file of `name` is: its prefix, then a suffix as long as
// ours of letters and digits. Capital letters are taken too: earlier versions of the Linux program
// used them, and their leftovers may still be on a card.
bool IsTemporaryNameOf(std::string_view candidate, std::string_view name);

// The part of a temporary name before its suffix, for a system's search by prefix.
std::string TemporaryPrefixOf(std::string_view name);

// ".<name>.trovix-old.<six letters>": where a write on a file system that will not rename over a file
// (some FUSE and MTP mounts) moves the old file while the new one takes its name. Found while the name
// itself is missing, it is the old file of a write stopped there, and is put back; found beside the
// name, it is left over.
inline constexpr std::string_view kMovedAsideMark = ".trovix-old.";

// A name to move `name` aside to, by the rules of temporary names, with its own mark.
std::string MovedAsideNameOf(std::string_view name, std::uint32_t random);
bool IsMovedAsideNameOf(std::string_view candidate, std::string_view name);
std::string MovedAsidePrefixOf(std::string_view name);

// Whether `candidate` is anything a write of `name` leaves when it is stopped: a temporary file, or the
// old file moved aside.
bool IsLeftoverNameOf(std::string_view candidate, std::string_view name);

} // namespace trovix
