// The two files on the running system: atomic replacement, refusals with the system's reason, the
// leftovers of an interrupted write, and reading the saved choices back.

#include "SystemCallLog.h"
#include "TemporaryFolder.h"

#include "config/ConfigFiles.h"
#include "config/PreparedFile.h"
#include "config/WritingLock.h"

#include <doctest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <thread>

#ifdef _WIN32
#include "config/WindowsText.h"
#else
#include <cerrno>
#include <unistd.h>
#endif

using namespace trovix;
using portabletest::Listing;
using portabletest::ReadFile;
using portabletest::TemporaryFolder;
using portabletest::WriteFile;
namespace fs = std::filesystem;
namespace systemcalls = testsupport::systemcalls;

namespace {

// Differs from kNew in each of the four lines, so a file left half old and half new would match
// neither. Lines end in \r\n except the last, which has no line end.
const std::string kOld = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0\r\nDateTime=2026-01-01@00:00:00";
// The text that WriteBothAndDescribe is expected to leave in setting.txt: its date is the one
// passed there, and its three digits are what a default DeviceChoices{} produces. A changed
// default has to be changed here too, and in the literals further down.
const std::string kNew = "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\nDateTime=2026-12-14@10:00:00";

// Folds success and failure into one string, so that a single CHECK covers both and a mismatch
// prints the message itself. Only ConfigError is caught; another exception escapes and fails the
// test.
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
    // Declared outside the try so that choices applied before an error stay in the result. Two
    // good lines followed by a missing third give "0:1 1:1 " and then the error's words.
    std::string outcome;
    try {
        const bool found = ParseSavedChoices([&](const Choice& choice) {
            // The number before the colon is the variant's alternative, and the one after it is
            // the enumerator's value, not the digit in the file. The line MotionSensitivity=0
            // shows up as "0:1", while VideoSize=2 shows up as "1:2".
            outcome += std::to_string(choice.index()) + ":";
            std::visit([&](auto value) { outcome += std::to_string(static_cast<int>(value)) + " "; }, choice);
        });
        outcome += found ? "found" : "none";
    } catch (const ConfigError& e) {
        outcome += e.what();
    }
    return outcome;
}

// Writes both files as "Default setting" does, and describes what happened.
std::string WriteBothAndDescribe(FolderSync syncFolder = SyncWorkingFolder)
{
    // The choices and the date are fixed, so each caller can compare with the same bytes. The
    // folder's sync is a parameter because a test can then make that step alone fail, on either
    // platform.
    try {
        WriteConfigurationFiles(DeviceChoices{}, ConfigFlavour::Default, "2026-12-14@10:00:00", syncFolder);
        return "written";
    } catch (const ConfigError& e) {
        return e.what();
    }
}

// The writes, syncs, renames and ownership kept, recorded, with our temporary names as
// "<temporary setting.txt>". Only small letters and digits end them: a name that Windows would take for
// another that differs in case shows as itself.
std::vector<std::string> WritesSyncsAndRenames(const systemcalls::Recording& recording)
{
    // Exactly six characters must follow the last dot, and $1 keeps which file it was:
    // ".setting.txt.trovix-tmp.ab3xy9" becomes "<temporary setting.txt>". A name that does not fit
    // stays as it is and makes the comparison fail. Static, so the pattern is compiled once.
    static const std::regex temporary(R"(\.(setting\.txt|Save Config\.txt)\.trovix-tmp\.[a-z0-9]{6})");
    std::vector<std::string> calls;
    for (const std::string& call : recording.calls()) {
        // A recorded call starts with its kind, then a space, then its names. For a call without a
        // space, find gives npos and substr returns the whole of it.
        const std::string kind = call.substr(0, call.find(' '));
        // Opens and removals are recorded too but dropped here, so a test that compares the order
        // of writing is not tied to them.
        if (kind == "write" || kind == "sync" || kind == "rename" || kind == "fchown" || kind == "fchmod")
            calls.push_back(std::regex_replace(call, temporary, "<temporary $1>"));
    }
    return calls;
}

// The renames and removals recorded, with our temporary names as "<temporary setting.txt>" and the
// names old files are moved aside to as "<moved aside setting.txt>".
std::vector<std::string> RenamesAndRemovals(const systemcalls::Recording& recording)
{
    static const std::regex temporary(R"(\.(setting\.txt|Save Config\.txt)\.trovix-tmp\.[a-z0-9]{6})");
    static const std::regex movedAside(R"(\.(setting\.txt|Save Config\.txt)\.trovix-old\.[a-z0-9]{6})");
    std::vector<std::string> calls;
    for (const std::string& call : recording.calls()) {
        const std::string kind = call.substr(0, call.find(' '));
        if (kind == "rename" || kind == "remove") {
            // The two replacements can be nested in either order: one pattern needs "trovix-tmp"
            // and the other "trovix-old", and neither matches the text that the other puts in.
            calls.push_back(std::regex_replace(std::regex_replace(call, temporary, "<temporary $1>"), movedAside,
                                               "<moved aside $1>"));
        }
    }
    return calls;
}

// What the folder shows while a copy holds its lock.
#ifdef _WIN32
const std::string kLockFileWhileHeld = std::string(kLockFileName) + "|";
#else
// Has no name in it outside Windows, where the listing is expected to show just the two files
// although the lock is held.
const std::string kLockFileWhileHeld;
#endif

#ifdef _WIN32
// Kept as an int on both platforms, so the same value can be given to Failing, returned by a
// FolderSync and turned into words by SystemReason.
const int kInputOutputError = ERROR_WRITE_FAULT;
#else
const int kInputOutputError = EIO;
#endif

} // namespace

TEST_CASE("a write replaces the whole file, or creates it, with exactly the bytes given")
{
    struct Row {
        const char* why;
        const char* before; // nullptr: no file
        // A std::string, because the last row holds a zero byte. Its explicit length of 6 counts
        // \xff, \0, \r, \n, \n and \x80; built from the literal alone, the string would end after
        // the first byte.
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
        // A new folder for each row, so that a file from the row before can neither be replaced
        // nor turn up in the listing.
        const TemporaryFolder folder;
        if (row.before)
            WriteFile("setting.txt", row.before);
        CHECK(WriteAndDescribe("setting.txt", row.text) == "written");
        CHECK(ReadFile("setting.txt") == row.text);
        // The contents alone would not show a temporary file left beside the finished one; the
        // listing does.
        CHECK(Listing() == "setting.txt");
    }
}

TEST_CASE("a write the system takes in pieces still writes every byte of both files")
{
    const TemporaryFolder folder;
    {
        // At five bytes a call, the 73 bytes of setting.txt take 15 writes and the 43 of Save
        // Config.txt take 9, so a writer that ignored how much was accepted would lose the rest.
        // The scope ends this before the files are read back.
        const systemcalls::ShortWrites fiveAtATime(5);
        CHECK(WriteBothAndDescribe() == "written");
    }
    CHECK(ReadFile("setting.txt") == "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\nDateTime=2026-12-14@10:00:00");
    // The saved choices have no DateTime line, and no line end after the last of their three
    // lines.
    CHECK(ReadFile(kSavedChoicesFileName) == "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1");
    CHECK(Listing() == "Save Config.txt|setting.txt");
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
        // Checks the kind as well as the name, since the listing would look the same if a file had
        // taken the folder's place.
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
        // A POSIX rename asks for write permission on the folder, not on the file it replaces. The
        // refusal expected below therefore has to come from looking at the file itself before the
        // rename. The read bits stay, so that the test can still compare the contents.
        fs::permissions("setting.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // Refused for root too, whom the permission bits would not stop.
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
    // Goes away like the one above, although the names made now use no capitals: the clean-up
    // accepts a wider set of letters than the naming does.
    WriteFile(".setting.txt.trovix-tmp.Q7bF6M", "an earlier Linux program's, with capital letters");
    WriteFile(".setting.txt.trovix-tmp.ab3xy9z", "not ours: too long");
    WriteFile(".setting.txt.trovix-tmp.ab-xy9", "not ours: a letter we never use");
    WriteFile(".setting.txt.from-cam-2.201412", "the user's: as long as ours, another name");
    WriteFile(".Save Config.txt.trovix-tmp.ab3xy9", "the other file's: left for its own next write");
    // The word "folder" has six small letters, so this name fits the pattern completely. It must
    // survive because it is a directory.
    fs::create_directory(".setting.txt.trovix-tmp.folder");
    // Guards the test's own data: if the two names differed in length, a clean-up that compared
    // nothing but the length would pass unnoticed.
    REQUIRE(std::string(".setting.txt.from-cam-2.201412").size() == std::string(".setting.txt.trovix-tmp.ab3xy9").size());

    CHECK(WriteAndDescribe("setting.txt", kNew) == "written");

    // Just two names are gone, those ending in ab3xy9 and Q7bF6M after ".setting.txt.trovix-tmp.".
    // The rest stand in byte order, with capitals before small letters and '-' before digits.
    CHECK(Listing() == ".Save Config.txt.trovix-tmp.ab3xy9|.setting.txt.from-cam-2.201412|.setting.txt.trovix-tmp.ab-xy9|"
                       ".setting.txt.trovix-tmp.ab3xy9z|.setting.txt.trovix-tmp.folder|setting.txt");
}

TEST_CASE("a write of both files removes what interrupted writes of either left beside them")
{
    // Both files are present under their own names, so the copies moved aside are not the last of
    // the old settings when they are removed. Unlike the write of a single file tested above, this
    // one clears the leftovers of both names.
    const TemporaryFolder folder;
    WriteFile("setting.txt", kOld);
    WriteFile(kSavedChoicesFileName, "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
    // A write cut short in Save Config.txt's temporary file, which no start takes; one stopped in
    // setting.txt's; and old files moved aside on a file system that will not rename over a file.
    WriteFile(".Save Config.txt.trovix-tmp.ab3xy9", "MotionSensitivity=1\r\nVideo");
    WriteFile(".setting.txt.trovix-tmp.ab3xy9", kNew);
    WriteFile(".Save Config.txt.trovix-old.ab3xy9", "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
    WriteFile(".setting.txt.trovix-old.ab3xy9", kOld);

    CHECK(WriteBothAndDescribe() == "written");

    CHECK(Listing() == "Save Config.txt|setting.txt");
}

TEST_CASE("a write waits for another copy of the program writing in the folder, and takes none of its files")
{
    const TemporaryFolder folder;
    WriteFile("setting.txt", kOld);
    // Held through a pointer so that it can be released in the middle of the test. It is taken
    // before the other copy's temporary file is made, the order in which a real copy would do it.
    auto otherCopy = std::make_unique<WritingLock>();
    REQUIRE(otherCopy->held());
    WriteFile(".setting.txt.trovix-tmp.ab3xy9", "the other copy's, being written");

    // Belongs to the writer thread until join returns. The main thread must not look at it before
    // then, which is why only files are examined during the wait.
    std::string outcome = "still waiting";
    std::thread writer([&] { outcome = WriteBothAndDescribe(); });
    // Time for the writer to reach the lock, after which one that did not wait would already have
    // touched the files. It must stay shorter than the wait a write allows itself, or the outcome
    // would be the "another copy" error.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Both files are read while the lock is still held, and compared later. After the reset the
    // writer may remove the one and replace the other at any moment.
    const std::string otherFileMeanwhile = ReadFile(".setting.txt.trovix-tmp.ab3xy9");
    const std::string settingMeanwhile = ReadFile("setting.txt");
    otherCopy.reset();
    // Joined ahead of the checks, so the outcome is settled and no thread is left running in the
    // folder when the test ends.
    writer.join();

    CHECK(otherFileMeanwhile == "the other copy's, being written");
    CHECK(settingMeanwhile == kOld);
    CHECK(outcome == "written");
    // Once that copy is gone, what it left is a leftover.
    CHECK(Listing() == "Save Config.txt|setting.txt");
}

TEST_CASE("a copy of the program waits for another's write no longer than it may take")
{
    const TemporaryFolder folder;
    const WritingLock otherCopy;
    REQUIRE(otherCopy.held());
    const auto start = std::chrono::steady_clock::now();
    // A second lock object in the same process has to be refused just as another program's would
    // be, and several tests here rely on that to play the other copy. A lock owned by the process
    // as a whole, such as a POSIX fcntl record lock, would not keep the two apart.
    const WritingLock mine(std::chrono::milliseconds(200));
    CHECK(mine.state() == WritingLock::State::Busy);
    // Far more than the 200 ms asked for, so a slow machine does not fail the test while a wait
    // without end or a much longer default still would.
    CHECK(std::chrono::steady_clock::now() - start < std::chrono::seconds(5));
}

TEST_CASE("a write that another copy keeps waiting for the whole wait changes nothing, and says so")
{
    const TemporaryFolder folder;
    WriteFile("setting.txt", kOld);
    WriteFile(kSavedChoicesFileName, "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
    // Stays locked until the test ends, so the write below runs through its whole default wait.
    // That makes this test as slow as that wait.
    const WritingLock otherCopy;
    REQUIRE(otherCopy.held());

    CHECK(WriteBothAndDescribe()
          == "Cannot create file setting.txt (another copy of this program is writing in this folder); nothing was changed");
    CHECK(ReadFile("setting.txt") == kOld);
    CHECK(ReadFile(kSavedChoicesFileName) == "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
    // The other copy still holds its lock here, so on Windows its lock file is listed first. No
    // temporary file appears beside it.
    CHECK(Listing() == kLockFileWhileHeld + "Save Config.txt|setting.txt");
}

#ifdef _WIN32
TEST_CASE("something else of the lock file's name stops a write at once and says so, as it would keep copies from being held apart")
{
    struct Row {
        const char* why;
        // A plain function pointer is enough because the lambda captures nothing: kLockFileName is
        // not a local variable.
        void (*make)();
        DWORD reason;
    };
    // (A read-only file of that name is refused by Windows, but not by Wine run as root, as CI runs it.)
    const Row rows[] = {
        {"a folder", [] { fs::create_directory(kLockFileName); }, ERROR_DIRECTORY_NOT_SUPPORTED},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.why));
        const TemporaryFolder folder;
        WriteFile("setting.txt", kOld);
        // Without a lock nobody can tell whether a temporary file is in use, so it has to be left
        // alone even though its name fits the clean-up. The listing at the end still shows it.
        WriteFile(".setting.txt.trovix-tmp.ab3xy9", "perhaps another copy's, which cannot be told now");
        row.make();
        const auto start = std::chrono::steady_clock::now();
        const std::string outcome = WriteBothAndDescribe();
        // Waiting could not help here, since the obstacle is not a lock that somebody will
        // release. The limit separates an immediate refusal from one that waits.
        CHECK(std::chrono::steady_clock::now() - start < std::chrono::seconds(5));
        CHECK(outcome == "Cannot create file setting.txt (the lock file .trovix-setup.lock cannot be opened: "
                             + SystemErrorReason(row.reason) + "); nothing was changed");
        CHECK(ReadFile("setting.txt") == kOld);
        CHECK(Listing() == ".setting.txt.trovix-tmp.ab3xy9|.trovix-setup.lock|setting.txt");
    }
}

TEST_CASE("a lock file that cannot be made tells the card's own reason, and one nobody may open its own")
{
    struct Row {
        const char* why;
        bool lockFileThere;
        // Matched against the recorded form of the call: "open *" hits an open of any name, while
        // the second row hits the lock file alone and would let the temporary files be opened.
        const char* failing; // the open that fails
        DWORD error;
        // The first row expects no word about the lock, although the lock file is the first thing
        // that cannot be made. The second blames the lock, because the file exists and so another
        // copy might be holding it.
        std::string outcome;
    };
    const Row rows[] = {
        // The write meets the same refusal, and tells it as its own.
        {"a write-protected card refuses every new file, the lock's too", false, "open *", ERROR_WRITE_PROTECT,
         "Cannot create file setting.txt (" + SystemErrorReason(ERROR_WRITE_PROTECT) + "); nothing was changed"},
        // Copies could no longer be held apart: that is told, with the reason it cannot be opened.
        {"a lock file there that nobody may open", true, "open .trovix-setup.lock", ERROR_ACCESS_DENIED,
         "Cannot create file setting.txt (the lock file .trovix-setup.lock cannot be opened: "
             + SystemErrorReason(ERROR_ACCESS_DENIED) + "); nothing was changed"},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.why));
        const TemporaryFolder folder;
        WriteFile("setting.txt", kOld);
        if (row.lockFileThere)
            WriteFile(kLockFileName, "");
        std::string outcome;
        {
            // The failures last only for this scope, so they are over before the file is read
            // back.
            const systemcalls::Failing failing(row.failing, static_cast<int>(row.error));
            outcome = WriteBothAndDescribe();
        }
        CHECK(outcome == row.outcome);
        CHECK(ReadFile("setting.txt") == kOld);
    }
}
#endif

TEST_CASE("the saved choices are read back by the line rules, and a missing file is no error")
{
    struct Row {
        const char* why;
        // Optional, so that a missing file and an empty one remain different cases.
        std::optional<std::string> saved; // none: no file
        std::string outcome;
    };
    using namespace std::string_literals;
    // The index in the error counts lines from zero. Two complete lines leave index 2 missing, and
    // a text cut off by NUL after its first line leaves index 1 missing. The choices before the
    // gap have been applied by then. The s suffix keeps the NUL inside the string, where a plain
    // literal would end at it.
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
    // This handle lets others read, so the sharing it allows is not what stops the reader. Windows
    // also refuses an open whose own sharing does not permit the access already granted, here the
    // writing.
    const HANDLE writer = CreateFileW(L"Save Config.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(writer != INVALID_HANDLE_VALUE);
    CHECK(ReadBack() == "Cannot open file Save Config.txt");
    CloseHandle(writer);
    // The same bytes are read without trouble after the handle is closed, which shows that the
    // handle was the cause.
    CHECK(ReadBack() == "0:1 1:2 2:1 found");
}
#endif

TEST_CASE("both files are made ready before either is replaced: a blocked second file changes nothing")
{
    const TemporaryFolder folder;
    WriteFile("setting.txt", kOld);
    // Blocks the second file of the two. Had setting.txt been put in place before this one was
    // prepared, it would already hold new text when the error came.
    fs::create_directory(kSavedChoicesFileName);
    std::string outcome;
    try {
        WriteConfigurationFiles(DeviceChoices{}, ConfigFlavour::Full, "2026-12-14@10:00:00");
        outcome = "written";
    } catch (const ConfigError& e) {
        outcome = e.what();
    }
    // The reason in brackets differs between systems, so only the text before and after it is
    // compared. A result of 0 from rfind with position 0 means that the outcome starts with these
    // words.
    CHECK(outcome.rfind("Cannot create file Save Config.txt (", 0) == 0);
    // The ending "; nothing was changed" is 21 characters long; the two must be changed together.
    CHECK(outcome.substr(outcome.size() - 21) == "; nothing was changed");
    CHECK(ReadFile("setting.txt") == kOld);
    CHECK(Listing() == "Save Config.txt|setting.txt");
}

TEST_CASE("a folder is entered by its name, or the error says why not")
{
    const TemporaryFolder folder;
    fs::create_directory("card");
    EnterFolder("card");
    CHECK(fs::current_path().filename() == "card");
    // Goes back first, so that the failed attempt below starts from a known place and the last
    // check can show that it did not move the working folder.
    fs::current_path(folder.path());

    std::string outcome;
    try {
        EnterFolder("no such folder");
    } catch (const ConfigError& e) {
        outcome = e.what();
    }
#ifdef _WIN32
    CHECK(outcome == "Cannot open folder no such folder (" + SystemErrorReason(ERROR_FILE_NOT_FOUND) + ")");
#else
    CHECK(outcome == "Cannot open folder no such folder (No such file or directory)");
#endif
    CHECK(fs::current_path() == folder.path());
}

#ifdef _WIN32
TEST_CASE("a file another program holds open is found before anything is replaced")
{
    struct Row {
        const char* why;
        DWORD sharing;
    };
    // A test of sharing rights alone would let the second row through, as that holder permits even
    // deletion. Both rows must be caught while the files are being prepared, or setting.txt would
    // be new and Save Config.txt old.
    const Row rows[] = {
        // As an editor or a spreadsheet holds a file: others may read it, nobody may replace it.
        {"others may read it", FILE_SHARE_READ},
        // A rename over a file still fails while it is open, whatever that program lets others do.
        {"others may read, write and delete it", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        const TemporaryFolder folder;
        WriteFile("setting.txt", kOld);
        WriteFile(kSavedChoicesFileName, "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        const HANDLE holder = CreateFileW(L"Save Config.txt", GENERIC_READ, row.sharing, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        REQUIRE(holder != INVALID_HANDLE_VALUE);
        const std::string outcome = WriteBothAndDescribe();
        CloseHandle(holder);
        CHECK(outcome == "Cannot create file Save Config.txt (" + SystemErrorReason(ERROR_SHARING_VIOLATION)
                             + "); nothing was changed");
        CHECK(ReadFile("setting.txt") == kOld);
        CHECK(Listing() == "Save Config.txt|setting.txt");
    }
}

TEST_CASE("a replaced file keeps its hidden and system attributes")
{
    const TemporaryFolder folder;
    WriteFile("setting.txt", kOld);
    REQUIRE(SetFileAttributesW(L"setting.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    CHECK(WriteAndDescribe("setting.txt", kNew) == "written");
    CHECK(ReadFile("setting.txt") == kNew);
    // Masked to the two bits, because Windows may set others, such as the archive attribute, on a
    // file that has been written.
    CHECK((GetFileAttributesW(L"setting.txt") & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
          == (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

TEST_CASE("every error a user can meet is told in words, without the system's full stop or line end")
{
    // The casts give the list a single element type, without which the loop could not deduce one
    // from the braces.
    for (const DWORD error : {DWORD(ERROR_DIRECTORY_NOT_SUPPORTED), DWORD(ERROR_SHARING_VIOLATION), DWORD(ERROR_LOCK_VIOLATION),
                              DWORD(ERROR_DISK_FULL), DWORD(ERROR_HANDLE_DISK_FULL), DWORD(ERROR_WRITE_PROTECT),
                              DWORD(ERROR_PATH_NOT_FOUND), DWORD(ERROR_FILE_NOT_FOUND), DWORD(ERROR_ACCESS_DENIED),
                              DWORD(ERROR_NOT_READY), DWORD(ERROR_DIRECTORY)}) {
        CAPTURE(error);
        // Asked separately from the reason, so that an error missing from our own table is noticed
        // even on a system that has words for it.
        REQUIRE(OwnWordsForError(error) != nullptr);
        const std::string reason = SystemErrorReason(error);
        // "Error " and a number is the form used when no words are found, as the last check shows.
        CHECK(reason.rfind("Error ", 0) != 0);
        CHECK(reason.find_first_of("\r\n") == std::string::npos);
        CHECK(reason.back() != '.');
        CHECK(reason.back() != ' ');
    }
    // Only where neither the system nor we have words.
    CHECK(SystemErrorReason(57005) == "Error 57005");
}
#endif

TEST_CASE("each new file is on disk before any is put in place, and the renames are made durable")
{
    const TemporaryFolder folder;
    WriteFile("setting.txt", kOld);
    // Started after the old file has been made, so that the test's own writing is not among the
    // calls compared.
    const systemcalls::Recording recording;
    CHECK(WriteBothAndDescribe() == "written");
#ifdef _WIN32
    // Windows returns from a write-through rename only once it is on disk: there is no folder to sync.
    const std::vector<std::string> expected = {
        "write <temporary setting.txt>",   "sync <temporary setting.txt>",
        "write <temporary Save Config.txt>", "sync <temporary Save Config.txt>",
        "rename <temporary setting.txt> setting.txt write-through",
        "rename <temporary Save Config.txt> Save Config.txt write-through"};
#else
    // The owner and permissions of the setting.txt it replaces are given before the sync, so that they
    // are on disk with the data.
    const std::vector<std::string> expected = {
        "write <temporary setting.txt>",   "fchown <temporary setting.txt>", "fchmod <temporary setting.txt>",
        "sync <temporary setting.txt>",
        "write <temporary Save Config.txt>", "sync <temporary Save Config.txt>",
        "rename <temporary setting.txt> setting.txt", "rename <temporary Save Config.txt> Save Config.txt",
        "sync ."};
#endif
    // Compares the order as well as the calls. Save Config.txt has no fchown or fchmod in the list
    // because no such file exists here before the write, so there is no owner or mode to carry
    // over.
    CHECK(WritesSyncsAndRenames(recording) == expected);
}

#ifndef _WIN32
TEST_CASE("a file system that cannot sync a folder, or a folder that cannot be opened to sync it, fails no write")
{
    struct Row {
        const char* why;
        const char* call;
        int error;
    };
    // Both errors mean that the folder cannot be synced at all, and the write still counts as
    // done. An input/output error from the same step is reported instead, as a later test shows.
    const Row rows[] = {
        {"fsync of a folder answered EINVAL (FAT through some FUSE drivers, network file systems)", "sync", EINVAL},
        {"a folder this user may write but not list", "open .", EACCES},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        const TemporaryFolder folder;
        // The third sync, after both temporary files', is the folder's; its open is the only one of ".".
        const systemcalls::Failing failing(row.call, row.error, std::string(row.call) == "sync" ? 2 : 0);
        CHECK(WriteBothAndDescribe() == "written");
        CHECK(ReadFile(kSavedChoicesFileName) == "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1");
    }
}
#endif

#ifndef _WIN32
// (A Windows program's current folder is at most MAX_PATH long.)
TEST_CASE("the working folder's path is whole, however long")
{
    const TemporaryFolder folder;
    // Past 255 bytes, the length a first guess at a buffer would take.
    fs::path deep = fs::current_path();
    // Eight names of 40 letters with their separators add 328 bytes, which passes 300 whatever the
    // starting folder is. Each single name stays well below the 255 bytes that file systems
    // commonly allow.
    for (int level = 0; level < 8; ++level)
        deep /= std::string(40, static_cast<char>('a' + level));
    fs::create_directories(deep);
    fs::current_path(deep);
    REQUIRE(deep.string().size() > 300);
    CHECK(fs::path(WorkingFolderPath()) == deep);
    CHECK(fs::path(PathInWorkingFolder("setting.txt")) == deep / "setting.txt");
    // Steps out of the deep folder, so that the working folder is not inside a tree that is about
    // to go away.
    fs::current_path(folder.path());
}
#endif

TEST_CASE("a failed write says which file holds what, and leaves nothing of ours behind")
{
    struct Row {
        const char* why;
        const char* failingCall; // nullptr: the folder's sync fails
        // With "sync" and 1, the sync of setting.txt's temporary file succeeds and that of Save
        // Config.txt's fails, still ahead of the renames. With "rename" and 1, setting.txt is
        // already in place when the second rename fails, so the message must say so.
        int after;               // calls that succeed first
        std::string error;       // after "Cannot write file "
        bool settingIsNew;
        bool savedIsNew;
    };
    const std::string reason = "(" + SystemReason(kInputOutputError) + ")";
    const Row rows[] = {
        {"Save Config.txt's data cannot be synced", "sync", 1,
         "Save Config.txt " + reason + "; nothing was changed", false, false},
        {"setting.txt cannot be put in place", "rename", 0, "setting.txt " + reason + "; nothing was changed",
         false, false},
        {"Save Config.txt cannot be put in place: setting.txt already is", "rename", 1,
         "Save Config.txt " + reason + "; setting.txt already holds the new settings", true, false},
        {"the folder cannot be synced: both in place, maybe not stored", nullptr, 0,
         "setting.txt " + reason + "; both files hold the new settings, but the disk may not have stored them", true,
         true},
    };
    const std::string oldSaved = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0";
    for (const Row& row : rows) {
        CAPTURE(row.why);
        const TemporaryFolder folder;
        WriteFile("setting.txt", kOld);
        WriteFile(kSavedChoicesFileName, oldSaved);

        std::string outcome;
        std::vector<std::string> calls;
        {
            const systemcalls::Recording recording;
            // Null in the last row, where no system call is made to fail and the substituted
            // folder sync does the failing.
            const auto failing = row.failingCall ? std::make_unique<systemcalls::Failing>(row.failingCall, kInputOutputError, row.after)
                                                 : nullptr;
            // Returns an error number instead of syncing. Going through the parameter lets this
            // row run on Windows as well, where no folder sync is made that could be intercepted.
            const FolderSync failingSync = [] { return kInputOutputError; };
            outcome = WriteBothAndDescribe(row.failingCall ? SyncWorkingFolder : failingSync);
            calls = WritesSyncsAndRenames(recording);
        }
        CHECK(outcome == "Cannot write file " + row.error);
#ifndef _WIN32
        // Where the message says setting.txt holds the new settings, the folder is synced so that it does.
        if (row.settingIsNew && !row.savedIsNew)
            CHECK(calls.back() == "sync .");
#endif
        // The contents must agree with the claim in the message: old where nothing was changed,
        // new where it says that the file holds the new settings, even though the call as a whole
        // failed.
        CHECK(ReadFile("setting.txt") == (row.settingIsNew ? "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\nDateTime=2026-12-14@10:00:00" : kOld));
        CHECK(ReadFile(kSavedChoicesFileName) == (row.savedIsNew ? "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1" : oldSaved));
        CHECK(Listing() == "Save Config.txt|setting.txt");
    }
}

TEST_CASE("on a file system that will not rename over a file, the old files are moved aside, and both are written")
{
    const TemporaryFolder folder;
    WriteFile("setting.txt", kOld);
    WriteFile(kSavedChoicesFileName, "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
    const systemcalls::RenameOverRefused refused;
    // The second turn starts from what the first left. It shows that the detour can be taken
    // again, with no moved-aside file in its way.
    for (int write = 1; write <= 2; ++write) {
        CAPTURE(write);
        // One recording for each turn, so the second list does not begin with the calls of the
        // first.
        const systemcalls::Recording recording;
        CHECK(WriteBothAndDescribe() == "written");
#ifdef _WIN32
        const std::string through = " write-through";
#else
        const std::string through;
#endif
        // Each old file moved aside only once its new one is ready, and gone only once the new one has
        // its name.
        CHECK(RenamesAndRemovals(recording)
              == std::vector<std::string>{
                  "rename <temporary setting.txt> setting.txt" + through,
                  "rename setting.txt <moved aside setting.txt>" + through,
                  "rename <temporary setting.txt> setting.txt" + through,
                  "remove <moved aside setting.txt>",
                  "rename <temporary Save Config.txt> Save Config.txt" + through,
                  "rename Save Config.txt <moved aside Save Config.txt>" + through,
                  "rename <temporary Save Config.txt> Save Config.txt" + through,
                  "remove <moved aside Save Config.txt>",
              });
        // In the second turn the files held this text beforehand, so there it is the list of calls
        // that shows they were written again.
        CHECK(ReadFile("setting.txt") == kNew);
        CHECK(ReadFile(kSavedChoicesFileName) == "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1");
        CHECK(Listing() == "Save Config.txt|setting.txt");
    }
}

TEST_CASE("on a file system that will not rename over a file, a file that cannot take its name is put back at once")
{
    struct Row {
        const char* why;
        // Counted from zero over six renames: 0 is the new setting.txt, refused; 1 moves the old
        // one aside; 2 puts the new one in place; 3, 4 and 5 do the same for Save Config.txt. A
        // value of 4 therefore stops the moving aside of Save Config.txt, when setting.txt is
        // already new.
        int renamesFirst; // renames that go through before the one that fails
        std::string error;
        bool settingIsNew;
    };
    const std::string reason = "(" + SystemReason(kInputOutputError) + ")";
    const Row rows[] = {
        {"setting.txt cannot be moved aside", 1, "setting.txt " + reason + "; nothing was changed", false},
        {"the new setting.txt cannot take its name", 2, "setting.txt " + reason + "; nothing was changed", false},
        {"Save Config.txt cannot be moved aside", 4, "Save Config.txt " + reason + "; setting.txt already holds the new settings",
         true},
        {"the new Save Config.txt cannot take its name", 5,
         "Save Config.txt " + reason + "; setting.txt already holds the new settings", true},
    };
    const std::string oldSaved = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0";
    for (const Row& row : rows) {
        CAPTURE(row.why);
        const TemporaryFolder folder;
        WriteFile("setting.txt", kOld);
        WriteFile(kSavedChoicesFileName, oldSaved);
        {
            const systemcalls::RenameOverRefused refused;
            // Refused renames count among those that go through first; the one after fails, once.
            const systemcalls::Failing failing("rename", kInputOutputError, row.renamesFirst, 1);
            CHECK(WriteBothAndDescribe() == "Cannot write file " + row.error);
        }
        CHECK(ReadFile("setting.txt") == (row.settingIsNew ? kNew : kOld));
        CHECK(ReadFile(kSavedChoicesFileName) == oldSaved);
        // Neither a temporary file nor a moved-aside one remains, so the old file has its own name
        // again instead of waiting for a later write to restore it.
        CHECK(Listing() == "Save Config.txt|setting.txt");
    }
}
