// What a start makes of a write that was stopped between its two files: a leftover Save Config.txt is
// finished only when it is exactly what that write made, and whatever else lies there under such a name
// is not taken; and a copy that starts while another one writes shows its window at once.

#include "StandInForm.h"
#include "SystemCallLog.h"
#include "TemporaryFolder.h"

#include "config/ConfigFiles.h"
#include "config/TemporaryNames.h"
#include "config/WritingLock.h"

#include <doctest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace trovix;
using portabletest::Form;
using portabletest::Lines;
using portabletest::Listing;
using portabletest::ReadFile;
using portabletest::TemporaryFolder;
using portabletest::WriteFile;
namespace fs = std::filesystem;

namespace {

// The write that was stopped: setting.txt already names Disable, 1080P and 60Hz; Save Config.txt still
// names the defaults.
const std::string kNewSetting = Lines({"MotionSensitivity=0", "VideoSize=2", "Flicker=0", "DateTime=2026-08-15@02:32:09",
                                       "TimeStampLogoTXT=@", "SensorFlip=1"});
const std::string kNewSaved = Lines({"MotionSensitivity=0", "VideoSize=2", "Flicker=0"});
const std::string kOldSaved = Lines({"MotionSensitivity=1", "VideoSize=0", "Flicker=1"});
const std::string kLeftover = ".Save Config.txt.trovix-tmp.ab3xy9";
const std::string kDisagree =
    "setting.txt holds other settings than Save Config.txt; the choices shown are those of Save Config.txt";

void MakeTheStoppedWrite()
{
    WriteFile(kDeviceSettingFileName, kNewSetting);
    WriteFile(kSavedChoicesFileName, kOldSaved);
}

#ifndef _WIN32
void SetMode(const std::string& name, mode_t mode)
{
    REQUIRE(::chmod(name.c_str(), mode) == 0);
}

mode_t ModeOf(const std::string& name)
{
    struct stat status {};
    REQUIRE(::lstat(name.c_str(), &status) == 0);
    return status.st_mode & 07777;
}

nlink_t LinksOf(const std::string& name)
{
    struct stat status {};
    REQUIRE(::lstat(name.c_str(), &status) == 0);
    return status.st_nlink;
}
#endif

} // namespace

TEST_CASE("at start, a leftover is taken only when it is exactly what the stopped write made")
{
    struct Row {
        const char* why;
        std::function<void()> make;
        bool taken;
        std::string listingAfter; // what is left beside the pair
    };
    const std::string kJustThePair = "Save Config.txt|setting.txt";
    const std::string kPairAndElsewhere = "Save Config.txt|elsewhere.txt|setting.txt";
    const Row rows[] = {
        {"the exact bytes of that write",
         [] {
             WriteFile(kLeftover, kNewSaved);
#ifndef _WIN32
             SetMode(kLeftover, 0600); // which the new Save Config.txt does not take
#endif
         },
         true, kJustThePair},
        {"those bytes and more (10 MB of erased flash)", [] { WriteFile(kLeftover, kNewSaved + std::string(10'000'000, '\xff')); },
         false, kJustThePair},
        {"those bytes and a page of HTML", [] { WriteFile(kLeftover, kNewSaved + "\r\n<html><body>" + std::string(6000, 'x')); },
         false, kJustThePair},
        {"those bytes and a line end", [] { WriteFile(kLeftover, kNewSaved + "\r\n"); }, false, kJustThePair},
        {"cut short", [] { WriteFile(kLeftover, kNewSaved.substr(0, 30)); }, false, kJustThePair},
        {"as long, other bytes (LF line ends)", [] { WriteFile(kLeftover, "MotionSensitivity=0\n\nVideoSize=2\nFlicker=0\n"); },
         false, kJustThePair},
        {"complete, but a third set of choices, neither file's",
         [] { WriteFile(kLeftover, Lines({"MotionSensitivity=1", "VideoSize=1", "Flicker=0"})); }, false, kJustThePair},
        {"a second name of a file elsewhere (a hard link)",
         [] {
             WriteFile("elsewhere.txt", kNewSaved);
             fs::create_hard_link("elsewhere.txt", kLeftover);
         },
         false, kPairAndElsewhere},
        {"a folder", [] { fs::create_directory(kLeftover); }, false, kLeftover + "|" + kJustThePair},
#ifdef _WIN32
        {"hidden, beside a hidden Save Config.txt (our write gives it the attributes of the file it replaces)", [] {
             WriteFile(kLeftover, kNewSaved);
             REQUIRE(SetFileAttributesW(L".Save Config.txt.trovix-tmp.ab3xy9", FILE_ATTRIBUTE_HIDDEN));
             REQUIRE(SetFileAttributesW(L"Save Config.txt", FILE_ATTRIBUTE_HIDDEN));
         },
         true, kJustThePair},
        {"plain, beside a hidden Save Config.txt (as another system's write leaves it)", [] {
             WriteFile(kLeftover, kNewSaved);
             REQUIRE(SetFileAttributesW(L"Save Config.txt", FILE_ATTRIBUTE_HIDDEN));
         },
         true, kJustThePair},
        {"read-only (and so left where it is: Windows removes no read-only file)", [] {
             WriteFile(kLeftover, kNewSaved);
             REQUIRE(SetFileAttributesW(L".Save Config.txt.trovix-tmp.ab3xy9", FILE_ATTRIBUTE_READONLY));
         },
         false, kLeftover + "|" + kJustThePair},
        {"hidden, beside a plain Save Config.txt", [] {
             WriteFile(kLeftover, kNewSaved);
             REQUIRE(SetFileAttributesW(L".Save Config.txt.trovix-tmp.ab3xy9", FILE_ATTRIBUTE_HIDDEN));
         },
         false, kJustThePair},
        {"a system file, beside a plain Save Config.txt", [] {
             WriteFile(kLeftover, kNewSaved);
             REQUIRE(SetFileAttributesW(L".Save Config.txt.trovix-tmp.ab3xy9", FILE_ATTRIBUTE_SYSTEM));
         },
         false, kJustThePair},
#else
        {"mode 0444 (our writes never make a file its owner may not write)",
         [] {
             WriteFile(kLeftover, kNewSaved);
             SetMode(kLeftover, 0444);
         },
         false, kJustThePair},
        {"mode 4777 (set-user-id, writable by all)",
         [] {
             WriteFile(kLeftover, kNewSaved);
             SetMode(kLeftover, 04777);
         },
         false, kJustThePair},
        {"a symbolic link to the exact bytes elsewhere",
         [] {
             WriteFile("elsewhere.txt", kNewSaved);
             fs::create_symlink("elsewhere.txt", kLeftover);
         },
         false, kLeftover + "|" + kPairAndElsewhere},
        {"a FIFO", [] { REQUIRE(::mkfifo(kLeftover.c_str(), 0600) == 0); }, false, kLeftover + "|" + kJustThePair},
#endif
    };
    for (const Row& row : rows) {
        INFO(std::string(row.why));
        const TemporaryFolder folder;
        MakeTheStoppedWrite();
#ifndef _WIN32
        // What a new Save Config.txt gets: the permissions of the one it replaces, never the leftover's.
        SetMode(kSavedChoicesFileName, 0640);
#endif
        row.make();
#ifdef _WIN32
        const bool hiddenBefore = GetFileAttributesW(L"Save Config.txt") & FILE_ATTRIBUTE_HIDDEN;
#endif

        Form form;
        CHECK(form.run(&core::TForm1Handlers::FormCreate) == (row.taken ? "" : kDisagree));

        CHECK(form.window.checked() == (row.taken ? "Disable 1080P 60Hz" : "Enable 2160P 50Hz"));
        CHECK(ReadFile(kSavedChoicesFileName) == (row.taken ? kNewSaved : kOldSaved));
        CHECK(ReadFile(kDeviceSettingFileName) == kNewSetting);
        CHECK(Listing() == row.listingAfter);
#ifdef _WIN32
        // The user's hidden Save Config.txt stays hidden.
        CHECK(static_cast<bool>(GetFileAttributesW(L"Save Config.txt") & FILE_ATTRIBUTE_HIDDEN) == hiddenBefore);
#else
        CHECK(ModeOf(kSavedChoicesFileName) == 0640);
        CHECK(LinksOf(kSavedChoicesFileName) == 1);
#endif
        if (fs::exists("elsewhere.txt"))
            CHECK(ReadFile("elsewhere.txt") == kNewSaved);
    }
}

#ifndef _WIN32
TEST_CASE("at start, a leftover another user put there is not taken")
{
    if (::geteuid() != 0)
        return; // only root can give a file away
    const TemporaryFolder folder;
    MakeTheStoppedWrite();
    WriteFile(kLeftover, kNewSaved);
    REQUIRE(::chown(kLeftover.c_str(), 65534, 65534) == 0);

    Form form;
    CHECK(form.run(&core::TForm1Handlers::FormCreate) == kDisagree);
    CHECK(ReadFile(kSavedChoicesFileName) == kOldSaved);
    CHECK(Listing() == "Save Config.txt|setting.txt");
}
#endif

TEST_CASE("at start, a write stopped by any program on any system is finished: its leftover's name is theirs")
{
    struct Row {
        const char* madeBy;
        std::string leftover;
    };
    const Row rows[] = {
        {"this program, now", TemporaryNameOf(kSavedChoicesFileName, 0x9e3779b9)},
        {"the Windows programs and the page (small letters and digits)", ".Save Config.txt.trovix-tmp.ab3xy9"},
        {"the Linux program before (capital letters too)", ".Save Config.txt.trovix-tmp.qxbF6M"},
        {"the Linux program before (capital letters only)", ".Save Config.txt.trovix-tmp.AbCdEf"},
    };
    for (const Row& row : rows) {
        INFO(row.madeBy << ": " << row.leftover);
        const TemporaryFolder folder;
        MakeTheStoppedWrite();
        WriteFile(row.leftover, kNewSaved);

        Form form;
        CHECK(form.run(&core::TForm1Handlers::FormCreate) == "");
        CHECK(form.window.checked() == "Disable 1080P 60Hz");
        CHECK(ReadFile(kSavedChoicesFileName) == kNewSaved);
        CHECK(Listing() == "Save Config.txt|setting.txt");
    }
}

TEST_CASE("at start, every leftover is looked at, in whatever order the folder lists them")
{
    // The same names with the complete one in each place in turn: whichever the folder lists first, a
    // start that looked at that one alone would miss the complete one in some row.
    const char* const names[] = {".Save Config.txt.trovix-tmp.aaaaaa", ".Save Config.txt.trovix-tmp.mmmmmm",
                                 ".Save Config.txt.trovix-tmp.zzzzzz"};
    for (int complete = 0; complete < 3; ++complete) {
        CAPTURE(complete);
        const TemporaryFolder folder;
        MakeTheStoppedWrite();
        for (int i = 0; i < 3; ++i)
            WriteFile(names[i], i == complete ? kNewSaved : kNewSaved.substr(0, 20));

        Form form;
        CHECK(form.run(&core::TForm1Handlers::FormCreate) == "");
        CHECK(form.window.checked() == "Disable 1080P 60Hz");
        CHECK(ReadFile(kSavedChoicesFileName) == kNewSaved);
        CHECK(Listing() == "Save Config.txt|setting.txt");
    }
}

TEST_CASE("a copy that starts while another one writes shows the pair as it is, at once, and touches nothing")
{
    const TemporaryFolder folder;
    MakeTheStoppedWrite();
    // The other copy, between its temporary file and its renames: what looks like a leftover is its own.
    const WritingLock otherCopy;
    REQUIRE(otherCopy.held());
    WriteFile(kLeftover, kNewSaved);

    Form form;
    std::string error;
    std::size_t lockTries = 0;
    {
        const testsupport::systemcalls::Recording recording;
        error = form.run(&core::TForm1Handlers::FormCreate);
        for (const std::string& call : recording.calls())
            lockTries += call.rfind("lock ", 0) == 0;
    }

    // A window that waited for the other copy's write would keep the user waiting on a stalled card: the
    // start tries the lock for no longer than its short wait (fewer tries on a busy machine, never more).
    CHECK(lockTries >= 1);
    CHECK(lockTries <= static_cast<std::size_t>(kWaitAtStart / kTryAgainAfter) + 1);
    // The pair is read as it is; that it disagrees is no news while the other copy is writing it.
    CHECK(error == "");
    CHECK(form.window.checked() == "Enable 2160P 50Hz");
    CHECK(form.window.caption == core::kCaptionAfterRestore);
    CHECK(ReadFile(kLeftover) == kNewSaved);
    CHECK(ReadFile(kSavedChoicesFileName) == kOldSaved);
#ifdef _WIN32
    CHECK(Listing() == kLeftover + "|" + kLockFileName + "|Save Config.txt|setting.txt");
#else
    CHECK(Listing() == kLeftover + "|Save Config.txt|setting.txt");
#endif
}

TEST_CASE("a write stopped after any of its renames, on any file system, is the old pair or the new one at the next start")
{
    const std::string oldSetting = kOldSaved + "\r\nDateTime=2026-01-01@00:00:00\r\nTimeStampLogoTXT=@\r\nSensorFlip=1";
    const std::string newSetting = kNewSaved + "\r\nDateTime=2026-08-15@02:32:09\r\nTimeStampLogoTXT=@\r\nSensorFlip=1";
    // Renames to each file's name: two where a rename replaces it, four where the old file is first moved
    // aside (the refused ones do not count).
    for (const bool refusesRenameOver : {false, true}) {
        const int renamesOfAWrite = refusesRenameOver ? 4 : 2;
        for (int renames = 0; renames <= renamesOfAWrite; ++renames) {
            CAPTURE(refusesRenameOver);
            CAPTURE(renames);
            const TemporaryFolder folder;
            WriteFile(kDeviceSettingFileName, oldSetting);
            WriteFile(kSavedChoicesFileName, kOldSaved);
            std::optional<testsupport::systemcalls::RenameOverRefused> refused;
            if (refusesRenameOver)
                refused.emplace();
            {
                Form first;
                first.run(&core::TForm1Handlers::FormCreate);
                first.window.check(MotionChoice::Disable);
                first.window.check(FrameSizeChoice::P1080);
                first.window.check(FrequencyChoice::Hz60);
                const testsupport::systemcalls::StoppedAfterRenames stopped(renames);
                first.run(&core::TForm1Handlers::Button1Click);
            }

            // setting.txt is the write's commitment: once it has its new name, the start finishes the rest.
            const bool committed = renames >= renamesOfAWrite / 2;
            Form next;
            CHECK(next.run(&core::TForm1Handlers::FormCreate) == "");
            CHECK(next.window.checked() == (committed ? "Disable 1080P 60Hz" : "Enable 2160P 50Hz"));
            CHECK(ReadFile(kDeviceSettingFileName) == (committed ? newSetting : oldSetting));
            CHECK(ReadFile(kSavedChoicesFileName) == (committed ? kNewSaved : kOldSaved));

            // And the next write leaves the pair alone.
            CHECK(next.run(&core::TForm1Handlers::Button1Click) == "");
            CHECK(ReadFile(kSavedChoicesFileName) == (committed ? kNewSaved : kOldSaved));
            CHECK(Listing() == "Save Config.txt|setting.txt");
        }
    }
}
