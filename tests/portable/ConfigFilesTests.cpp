// The two files on the running system: atomic replacement, refusals with the system's reason, the
// leftovers of an interrupted write, and reading the saved choices back.

#include "TemporaryFolder.h"

#include "config/ConfigFiles.h"

#include <doctest.h>

#include <filesystem>
#include <optional>

#ifdef _WIN32
#include "config/WindowsText.h"
#else
#include <unistd.h>
#endif

using namespace trovix;
using portabletest::Listing;
using portabletest::ReadFile;
using portabletest::TemporaryFolder;
using portabletest::WriteFile;
namespace fs = std::filesystem;

namespace {

const std::string kOld = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0\r\nDateTime=2026-01-01@00:00:00";
const std::string kNew = "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\nDateTime=2026-12-14@10:00:00";

std::string WriteAndDescribe(const std::string& name, const std::string& text)
{
    try {
        WriteTextFile(name, text);
        return "written";
    } catch (const ConfigError& e) {
        return e.what();
    }
}

// What ParseSavedChoices applied (as the lines' values), whether it found the file, and its error.
std::string ReadBack()
{
    std::string outcome;
    try {
        const bool found = ParseSavedChoices([&](const Choice& choice) {
            outcome += std::to_string(choice.index()) + ":";
            std::visit([&](auto value) { outcome += std::to_string(static_cast<int>(value)) + " "; }, choice);
        });
        outcome += found ? "found" : "none";
    } catch (const ConfigError& e) {
        outcome += e.what();
    }
    return outcome;
}

} // namespace

TEST_CASE("a write replaces the whole file, or creates it, with exactly the bytes given")
{
    struct Row {
        const char* why;
        const char* before; // nullptr: no file
        std::string text;
    };
    const Row rows[] = {
        {"creates a new file", nullptr, kNew},
        {"leaves no byte of a longer file", "a much, much longer text than the new one, by far, really", "short"},
        {"empty text empties the file", "old", ""},
        {"8-bit bytes as they are, no line-end translation", nullptr, std::string("\xff\0\r\n\n\x80", 6)},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        const TemporaryFolder folder;
        if (row.before)
            WriteFile("setting.txt", row.before);
        CHECK(WriteAndDescribe("setting.txt", row.text) == "written");
        CHECK(ReadFile("setting.txt") == row.text);
        CHECK(Listing() == "setting.txt");
    }
}

TEST_CASE("a write that cannot be done says why, and leaves the old file whole and nothing behind")
{
    SUBCASE("a folder of that name")
    {
        const TemporaryFolder folder;
        fs::create_directory("setting.txt");
        const std::string outcome = WriteAndDescribe("setting.txt", kNew);
#ifdef _WIN32
        // "An operation is not supported on a directory" (Wine has no words for it).
        CHECK(outcome == "Cannot create file setting.txt (" + SystemErrorReason(336) + ")");
#else
        CHECK(outcome == "Cannot create file setting.txt (Is a directory)");
#endif
        CHECK(fs::is_directory("setting.txt"));
        CHECK(Listing() == "setting.txt");
    }
    SUBCASE("a write-protected file")
    {
        const TemporaryFolder folder;
        WriteFile("setting.txt", kOld);
#ifdef _WIN32
        SetFileAttributesW(L"setting.txt", FILE_ATTRIBUTE_READONLY);
        CHECK(WriteAndDescribe("setting.txt", kNew) == "Cannot create file setting.txt (" + SystemErrorReason(ERROR_ACCESS_DENIED) + ")");
#else
        fs::permissions("setting.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // Root may write whatever the permission bits say.
        if (geteuid() != 0)
            CHECK(WriteAndDescribe("setting.txt", kNew) == "Cannot create file setting.txt (Permission denied)");
#endif
        CHECK(ReadFile("setting.txt") == kOld);
        CHECK(Listing() == "setting.txt");
    }
}

TEST_CASE("a write removes what an interrupted write of the same file left, and nothing else")
{
    const TemporaryFolder folder;
    WriteFile(".setting.txt.trovix-tmp.ab3xy9", kOld);
    WriteFile(".setting.txt.trovix-tmp.ab3xy9z", "not ours: too long");
    WriteFile(".Save Config.txt.trovix-tmp.ab3xy9", "the other file's: left for its own next write");
    fs::create_directory(".setting.txt.trovix-tmp.folder");

    CHECK(WriteAndDescribe("setting.txt", kNew) == "written");

    CHECK(Listing() == ".Save Config.txt.trovix-tmp.ab3xy9|.setting.txt.trovix-tmp.ab3xy9z|"
                       ".setting.txt.trovix-tmp.folder|setting.txt");
}

TEST_CASE("the saved choices are read back by the line rules, and a missing file is no error")
{
    struct Row {
        const char* why;
        std::optional<std::string> saved; // none: no file
        std::string outcome;
    };
    using namespace std::string_literals;
    const Row rows[] = {
        {"no file", std::nullopt, "none"},
        {"as written", "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0", "0:1 1:2 2:1 found"},
        {"lone CR", "MotionSensitivity=1\rVideoSize=1\rFlicker=1", "0:0 1:1 2:0 found"},
        {"two lines", "MotionSensitivity=0\r\nVideoSize=1\r\n", "0:1 1:1 List index out of bounds (2)"},
        {"NUL ends the text", "MotionSensitivity=0\0\r\nVideoSize=1"s, "0:1 List index out of bounds (1)"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        const TemporaryFolder folder;
        if (row.saved)
            WriteFile(kSavedChoicesFileName, *row.saved);
        CHECK(ReadBack() == row.outcome);
    }
}

TEST_CASE("a folder of the saved choices' name counts as no file")
{
    const TemporaryFolder folder;
    fs::create_directory(kSavedChoicesFileName);
    CHECK(ReadBack() == "none");
}

#ifdef _WIN32
TEST_CASE("the saved choices cannot be read while someone else is writing them")
{
    const TemporaryFolder folder;
    WriteFile(kSavedChoicesFileName, "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
    const HANDLE writer = CreateFileW(L"Save Config.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(writer != INVALID_HANDLE_VALUE);
    CHECK(ReadBack() == "Cannot open file Save Config.txt");
    CloseHandle(writer);
    CHECK(ReadBack() == "0:1 1:2 2:1 found");
}
#endif
