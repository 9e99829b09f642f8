// What the window's handlers do, against a stand-in for the window and real files in a temporary
// working folder; the clock is a fixed instant, and the time zone UTC.

#include "StandInForm.h"
#include "TemporaryFolder.h"

#include "config/ConfigFiles.h"
#include "config/WritingLock.h"
#include "core/TForm1Handlers.h"

#include <doctest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

using namespace trovix;
using portabletest::Form;
using portabletest::Lines;
using portabletest::Listing;
using portabletest::ReadFile;
using portabletest::TemporaryFolder;
using portabletest::WriteFile;

namespace {

// The choices the window's radio buttons show.
DeviceChoices ChoicesChecked(const portabletest::StandInWindow& window)
{
    // A group of radio buttons with none checked keeps the value a fresh DeviceChoices starts
    // with, since only checked choices are applied over it.
    DeviceChoices choices;
    // The list is written out by hand, so a choice added to one of the three groups has to be
    // added here too. Left out, its checked button would be passed over and the comparison with
    // the saved file would use the wrong choices.
    for (const Choice& choice : {Choice(MotionChoice::Enable), Choice(MotionChoice::Disable), Choice(FrameSizeChoice::P2160),
                                 Choice(FrameSizeChoice::P1440), Choice(FrameSizeChoice::P1080), Choice(FrequencyChoice::Hz50),
                                 Choice(FrequencyChoice::Hz60)}) {
        if (window.isChecked(choice))
            ApplyChoiceTo(choices, choice);
    }
    return choices;
}

} // namespace

TEST_CASE("FormCreate checks the defaults, then what Save Config.txt names, and retitles after a restore")
{
    struct Row {
        const char* why;
        const char* saved; // nullptr: no file
        const char* checked;
        const char* caption;
        const char* error;
    };
    const Row rows[] = {
        {"no file: the defaults", nullptr, "Enable 2160P 50Hz", core::kCaptionAtStart, ""},
        {"as written", "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0", "Disable 1080P 60Hz", core::kCaptionAfterRestore, ""},
        {"LF only, final LF", "MotionSensitivity=0\nVideoSize=1\nFlicker=0\n", "Disable 1440P 60Hz", core::kCaptionAfterRestore, ""},
        {"lines that name nothing still retitle", "x\r\ny\r\nz", "Enable 2160P 50Hz", core::kCaptionAfterRestore, ""},
        {"one line: applied, then the error", "MotionSensitivity=0", "Disable 2160P 50Hz", core::kCaptionAtStart,
         "List index out of bounds (1)"},
        {"empty", "", "Enable 2160P 50Hz", core::kCaptionAtStart, "List index out of bounds (0)"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        const TemporaryFolder folder;
        // This tests the pointer and not the text, so the "empty" row does create a file of no
        // bytes.
        if (row.saved)
            WriteFile(kSavedChoicesFileName, row.saved);
        Form form;
        // The text is compared whole, and an empty one stands for a handler that ended without an
        // error.
        CHECK(form.run(&core::TForm1Handlers::FormCreate) == row.error);
        CHECK(form.window.checked() == row.checked);
        CHECK(form.window.caption == row.caption);
        // Even a start that ends in an error leaves the window open.
        CHECK_FALSE(form.window.closed);
    }
}

TEST_CASE("FormCreate completes a write stopped between its two files, and says when the pair disagrees")
{
    // The first three lines agree with kNewSaved, as the old setting's do with kOldSaved. That
    // agreement between the two files is what tells a finished write from one that stopped
    // halfway.
    const std::string kNewSetting = Lines({"MotionSensitivity=0", "VideoSize=2", "Flicker=0", "DateTime=2026-08-15@02:32:09",
                                           "TimeStampLogoTXT=@", "SensorFlip=1"});
    const std::string kNewSaved = Lines({"MotionSensitivity=0", "VideoSize=2", "Flicker=0"});
    const std::string kOldSetting = Lines({"MotionSensitivity=1", "VideoSize=0", "Flicker=1", "DateTime=2026-01-01@00:00:00"});
    const std::string kOldSaved = Lines({"MotionSensitivity=1", "VideoSize=0", "Flicker=1"});
    // The start finds a prepared file by its name alone: a dot, the name of the file it is meant
    // for, and an ending that differs from write to write.
    const std::string kLeftover = ".Save Config.txt.trovix-tmp.ab3xy9";
    const std::string kDisagree =
        "setting.txt holds other settings than Save Config.txt; the choices shown are those of Save Config.txt";
    struct Row {
        const char* why;
        std::string setting;
        std::string saved;
        const char* leftover; // nullptr: none
        const char* checked;
        std::string error;
        std::string savedAfter;
        std::string listingAfter;
    };
    // setting.txt goes into place first, so it decides what a leftover means. In the first row it
    // says 0, 2, 0 while Save Config.txt still says 1, 0, 1; the leftover also says 0, 2, 0, so it
    // completes that write. In the second row the two files already agree, so the same leftover is
    // not needed and stays where it is. The last three rows lack three understood choices on one
    // side, so there is nothing to compare and no disagreement is told.
    const Row rows[] = {
        {"stopped after setting.txt: its Save Config.txt is put in place", kNewSetting, kOldSaved, kNewSaved.c_str(),
         "Disable 1080P 60Hz", "", kNewSaved, "Save Config.txt|setting.txt"},
        {"stopped before setting.txt: the old pair stands, the leftover waits for the next write", kOldSetting, kOldSaved,
         kNewSaved.c_str(), "Enable 2160P 50Hz", "", kOldSaved, kLeftover + "|Save Config.txt|setting.txt"},
        {"a leftover cut short is not taken, but removed; the disagreement is told", kNewSetting, kOldSaved,
         "MotionSensitivity=0\r\nVideoSize=2\r\nFlic", "Enable 2160P 50Hz", kDisagree, kOldSaved, "Save Config.txt|setting.txt"},
        {"no leftover: the disagreement is told", kNewSetting, kOldSaved, nullptr, "Enable 2160P 50Hz", kDisagree, kOldSaved,
         "Save Config.txt|setting.txt"},
        {"the Default setting's pair agrees", kOldSetting, kOldSaved, nullptr, "Enable 2160P 50Hz", "", kOldSaved,
         "Save Config.txt|setting.txt"},
        {"a setting.txt that names fewer than three choices is nobody's to compare", "MotionSensitivity=0\r\nVideoSize=2",
         kOldSaved, nullptr, "Enable 2160P 50Hz", "", kOldSaved, "Save Config.txt|setting.txt"},
        {"nor is one with three lines, one of which names nothing",
         Lines({"MotionSensitivity=0", "VideoSize=2", "Flicker=7", "DateTime=2026-08-15@02:32:09"}), kOldSaved, nullptr,
         "Enable 2160P 50Hz", "", kOldSaved, "Save Config.txt|setting.txt"},
        {"nor a Save Config.txt with three lines, one of which names nothing", kOldSetting,
         Lines({"MotionSensitivity=0", "VideoSize=2", "Flicker=7"}), nullptr, "Disable 1080P 50Hz", "",
         Lines({"MotionSensitivity=0", "VideoSize=2", "Flicker=7"}), "Save Config.txt|setting.txt"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        const TemporaryFolder folder;
        WriteFile(kDeviceSettingFileName, row.setting);
        WriteFile(kSavedChoicesFileName, row.saved);
        if (row.leftover)
            WriteFile(kLeftover, row.leftover);
        Form form;
        // All files have to be in the folder before this call, because FormCreate does both the
        // completing and the comparing.
        CHECK(form.run(&core::TForm1Handlers::FormCreate) == row.error);
        CHECK(form.window.checked() == row.checked);
        // The caption is that of a restore in the rows with an error as well: a disagreement is
        // told after the choices were applied, unlike a Save Config.txt that is too short.
        CHECK(form.window.caption == core::kCaptionAfterRestore);
        CHECK(ReadFile(kSavedChoicesFileName) == row.savedAfter);
        // Completing a write touches Save Config.txt only; the start never alters setting.txt.
        CHECK(ReadFile(kDeviceSettingFileName) == row.setting);
        // The names come in byte order, so the leftover with its dot stands before the capital S,
        // and that before the small s.
        CHECK(Listing() == row.listingAfter);
    }
}

TEST_CASE("Create configuration file writes both files byte for byte, reports them and closes")
{
    const TemporaryFolder folder;
    Form form;
    // The start finds no Save Config.txt and remembers that. The click below finds the same, so it
    // may write at once instead of showing the folder's choices first.
    form.run(&core::TForm1Handlers::FormCreate);
    form.window.check(MotionChoice::Disable);
    form.window.check(FrameSizeChoice::P1080);
    form.window.check(FrequencyChoice::Hz60);

    CHECK(form.run(&core::TForm1Handlers::Button1Click) == "");

    // The stamp is the fixed instant of the test clock. The two lines after it belong to this
    // button; the file that Default setting writes ends with the stamp.
    CHECK(ReadFile("setting.txt")
          == Lines({"MotionSensitivity=0", "VideoSize=2", "Flicker=0", "DateTime=2026-08-15@02:32:09",
                    "TimeStampLogoTXT=@", "SensorFlip=1"}));
    CHECK(ReadFile("Save Config.txt") == Lines({"MotionSensitivity=0", "VideoSize=2", "Flicker=0"}));
    CHECK(Listing() == "Save Config.txt|setting.txt");
    CHECK(form.window.closed);
    const std::string folderPath = WorkingFolderPath();
    // The two paths are compared as folders and not as text, since the system may spell the
    // current folder differently from the path it was entered by, for example through a symbolic
    // link.
    CHECK(std::filesystem::equivalent(std::filesystem::u8path(folderPath), folder.path()));
    // The report names the files in the order they are put in place, each with its full path on a
    // line of its own.
    CHECK(form.report.str()
          == PathInWorkingFolder("setting.txt") + "\n" + PathInWorkingFolder("Save Config.txt") + "\n");
}

TEST_CASE("Default setting checks and writes the defaults, whatever was checked, and closes")
{
    const TemporaryFolder folder;
    // FormCreate is not run here, so the handlers have shown nothing of this folder yet. The
    // command may still write at the first press because there is no Save Config.txt whose choices
    // would be lost unseen.
    Form form;
    form.window.check(MotionChoice::Disable);
    form.window.check(FrameSizeChoice::P1440);
    form.window.check(FrequencyChoice::Hz60);

    CHECK(form.run(&core::TForm1Handlers::Button3Click) == "");

    CHECK(ReadFile("setting.txt") == Lines({"MotionSensitivity=1", "VideoSize=0", "Flicker=1", "DateTime=2026-08-15@02:32:09"}));
    CHECK(ReadFile("Save Config.txt") == Lines({"MotionSensitivity=1", "VideoSize=0", "Flicker=1"}));
    // The buttons themselves move to the defaults, so the window and the files say the same when
    // it closes.
    CHECK(form.window.checked() == "Enable 2160P 50Hz");
    CHECK(form.window.closed);
}

TEST_CASE("both commands read the clock for the stamp once, while they hold the folder's lock")
{
    // A command that waited for another copy's write is stamped when it writes: the clock is read after
    // the lock is taken, which no other taker of the lock can have then.
    for (void (core::TForm1Handlers::*command)() : {&core::TForm1Handlers::Button1Click, &core::TForm1Handlers::Button3Click}) {
        const TemporaryFolder folder;
        portabletest::StandInWindow window;
        std::ostringstream report;
        // One entry is added for each reading of the clock, so the length of the list shows how
        // often it was read and each value whether the lock was free then.
        std::vector<bool> lockFreeAtEachReading;
        core::TForm1Handlers handlers(
            window,
            [&] {
                // The probe waits 0 ms, as the handler holding the lock cannot let go until this
                // function returns; a longer wait would only delay the answer. The probe ends with
                // the function, before the handler goes on to write.
                const WritingLock probe(std::chrono::milliseconds(0));
                // Everything but Busy counts as free. A clock read before the lock was taken would
                // add true here, and so would a folder in which no lock can be had.
                lockFreeAtEachReading.push_back(probe.state() != WritingLock::State::Busy);
                return portabletest::kClickTime;
            },
            &report);
        // The start has to leave the clock alone, or its reading would add a second entry to the
        // list.
        handlers.FormCreate();
        (handlers.*command)();
        CHECK(window.closed);
        // Exactly one entry, and that one false: a single reading, made under the lock.
        CHECK(lockFreeAtEachReading == std::vector<bool>{false});
    }
}

TEST_CASE("Exit closes and writes nothing")
{
    const TemporaryFolder folder;
    Form form;
    CHECK(form.run(&core::TForm1Handlers::Button2Click) == "");
    CHECK(form.window.closed);
    CHECK(Listing() == "");
    CHECK(form.report.str() == "");
}

TEST_CASE("a failed write is told, changes neither file, and keeps the window with its choices")
{
    struct Row {
        const char* why;
        void (core::TForm1Handlers::*command)();
        // The two commands differ here: Button1Click leaves Disable as it was checked, while
        // Button3Click has already moved the buttons to the defaults when the write fails.
        const char* checkedAfter;
    };
    const Row rows[] = {
        {"Create configuration file", &core::TForm1Handlers::Button1Click, "Disable 2160P 50Hz"},
        {"Default setting (the defaults are checked before writing)", &core::TForm1Handlers::Button3Click,
         "Enable 2160P 50Hz"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        const TemporaryFolder folder;
        // A folder standing under the file's name makes the write fail without any change of
        // permissions, so the test works for a user whom permissions do not stop.
        std::filesystem::create_directory("setting.txt");
        Form form;
        form.run(&core::TForm1Handlers::FormCreate);
        form.window.check(MotionChoice::Disable);

        const std::string error = form.run(row.command);

        // The words in the brackets come from the system and vary between platforms, so only the
        // text before and after them is compared.
        CHECK(error.rfind("Cannot create file setting.txt (", 0) == 0);
        // The ending "); nothing was changed" is 22 characters long.
        CHECK(error.substr(error.size() - 22) == "); nothing was changed");
        CHECK_FALSE(form.window.closed);
        CHECK(form.window.checked() == row.checkedAfter);
        CHECK(Listing() == "setting.txt"); // no Save Config.txt, no temporary file
        CHECK(form.report.str() == "");
    }
}

TEST_CASE("each tick shows the stamp after seven spaces, and only changes the box when the text differs")
{
    const TemporaryFolder folder;
    Form form;
    form.handlers.Timer1Timer();
    CHECK(form.window.clock == "       2026-08-15@02:32:09");
    // Seven spaces and the 19 characters of the stamp.
    CHECK(form.window.clock.size() == 26);
    form.handlers.Timer1Timer();
    // The clock stands still in this test, so the second tick makes the same text and leaves the
    // box alone; the one update is that of the first tick.
    CHECK(form.window.clockUpdates == 1);
    // Whatever was typed into the box is replaced at the next tick.
    form.window.clock = "1999";
    // The new text is compared with what the box holds now. Compared with the text last written,
    // it would look unchanged and 1999 would stay.
    form.handlers.Timer1Timer();
    CHECK(form.window.clock == "       2026-08-15@02:32:09");
}

TEST_CASE("each tick of the clock is asked for at the start of the computer's next second, from its own reading")
{
    struct Row {
        const char* why;
        std::int32_t nanoseconds; // past the second, at the reading
        int wait;                 // the next tick asked for, in milliseconds
    };
    // The wait is what is left of the second, rounded up to whole milliseconds. At 500,000,100 ns
    // there are 499,999,900 ns left, which gives 500; rounded down, 499 would bring the tick just
    // before the second changes. One nanosecond left gives 1, and a reading on the second gives
    // 1000, so the wait is never 0.
    const Row rows[] = {
        {"on the second: a whole second", 0, 1000},
        {"a quarter past", 250'000'000, 750},
        {"a little past a millisecond: the wait is rounded up, never short", 500'000'100, 500},
        {"its last nanosecond", 999'999'999, 1},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        CHECK(core::MillisecondsToNextSecond({1786761129, row.nanoseconds}) == row.wait);
    }

    // A clock the test moves: each tick comes when it was asked for, up to 40 ms late (a busy
    // machine), or once 3 ms early. Every tick shows the second it falls in, within its lateness (and
    // the millisecond the wait is rounded to) of the second's start, for an hour: the ticks are aimed anew at each second, not added one to the last.
    const TemporaryFolder folder;
    portabletest::StandInWindow window;
    // The start lies 123,456,789 ns past the second, leaving 876,543,211 ns, hence the 877 ms
    // expected below. The waits are whole milliseconds, so 456,789 ns stay over at every tick.
    std::int64_t nowNs = std::int64_t(1786761129) * 1'000'000'000 + 123'456'789;
    core::TForm1Handlers handlers(window, [&] {
        return ClockInstant{nowNs / 1'000'000'000, static_cast<std::int32_t>(nowNs % 1'000'000'000)};
    });
    handlers.StartTimer1();
    // Required and not just checked, because the next line and the loop read the last element,
    // which an empty list does not have.
    REQUIRE(window.timer1Waits.size() == 1);
    CHECK(window.timer1Waits.back() == 877);
    CHECK(window.clock == core::kClockBeforeFirstTick); // until the first tick
    int shownLate = 0;
    for (int tick = 0; tick < 3600; ++tick) {
        // As 7 and 41 share no factor, every lateness from 0 to 40 ms comes up once in 41 ticks,
        // in a mixed order. Tick 1000 alone comes early.
        const int lateMs = tick == 1000 ? -3 : (tick * 7) % 41;
        // Time moves by the wait that was asked for plus the lateness, so a wrong wait at one tick
        // shows in the next.
        nowNs += std::int64_t(window.timer1Waits.back() + lateMs) * 1'000'000;
        handlers.Timer1Timer();
        const std::int64_t second = nowNs / 1'000'000'000;
        // The expected text is made from the second the clock is in. At the early tick that is the
        // second already shown, so the box must not run ahead.
        CHECK(window.clock == "       " + FormatDateTimeStamp(LocalClockReadingAt({second, 0})));
        // The wait is whole milliseconds, rounded up: within a millisecond more than the lateness.
        const std::int64_t pastTheSecond = nowNs % 1'000'000'000;
        if (lateMs >= 0)
            CHECK((pastTheSecond >= std::int64_t(lateMs) * 1'000'000 && pastTheSecond < std::int64_t(lateMs + 1) * 1'000'000));
        else
            CHECK(window.timer1Waits.back() == -lateMs); // early: the same second, and the next tick soon after
        // Counts the ticks that came late, 3511 of the 3600, so that the check after the loop can
        // tell that lateness was really tried.
        shownLate += lateMs > 0;
    }
    // One wait from StartTimer1 and one from each of the 3600 ticks: a tick asks for its
    // successor, and one that did not would stop the clock.
    CHECK(window.timer1Waits.size() == 3601);
    CHECK(shownLate > 3000);
}

TEST_CASE("a window whose system has no timer for its clock fails to be built, with the platform's words")
{
    const TemporaryFolder folder;
    Form form;
    form.window.timerAvailable = false;
    CHECK_THROWS_WITH(form.handlers.StartTimer1(), core::kNoTimerForTimer1);
}

TEST_CASE("a command writes only over saved choices the window shows; others are shown first, and the next press writes")
{
    const std::string kShownSaved = Lines({"MotionSensitivity=0", "VideoSize=2", "Flicker=0"});
    const std::string kShownSetting = Lines({"MotionSensitivity=0", "VideoSize=2", "Flicker=0", "DateTime=2026-08-15@02:32:09",
                                             "TimeStampLogoTXT=@", "SensorFlip=1"});
    const std::string kOtherSaved = Lines({"MotionSensitivity=1", "VideoSize=1", "Flicker=0"});
    const std::string kOtherSetting = Lines({"MotionSensitivity=1", "VideoSize=1", "Flicker=0", "DateTime=2026-08-15@02:40:00",
                                             "TimeStampLogoTXT=@", "SensorFlip=1"});
    const std::string kDisagree =
        "setting.txt holds other settings than Save Config.txt; the choices shown are those of Save Config.txt";
    struct Row {
        const char* why;
        void (core::TForm1Handlers::*command)();
        bool startWhileAnotherCopyWrites;
        // Runs after the start has shown the saved choices, while the other copy's lock, if the
        // row has one, is still held.
        std::function<void()> betweenStartAndCommand;
        std::string firstPress; // the box, with nothing written; empty: written at once
        // A null pointer where the first press writes, since it is then never looked at.
        const char* shownAfterFirstPress;
        const char* captionAfterFirstPress = core::kCaptionAfterRestore; // as at a start with what the folder holds
    };
    // The window always starts with Disable 1080P 60Hz. Where the other pair has been written
    // since, the files say 1, 1, 0, so the first press only shows Enable 1440P 60Hz, for Default
    // setting too, and the second one writes. In the row with kDisagree Save Config.txt still says
    // what the window shows, yet the first press is held back because setting.txt says something
    // else.
    const Row rows[] = {
        {"nothing changed: written at once", &core::TForm1Handlers::Button1Click, false, [] {}, "", nullptr},
        {"another copy wrote since the start", &core::TForm1Handlers::Button1Click, false,
         [&] {
             WriteFile(kDeviceSettingFileName, kOtherSetting);
             WriteFile(kSavedChoicesFileName, kOtherSaved);
         },
         core::kSavedChoicesChanged, "Enable 1440P 60Hz"},
        {"another copy wrote since the start (Default setting)", &core::TForm1Handlers::Button3Click, false,
         [&] {
             WriteFile(kDeviceSettingFileName, kOtherSetting);
             WriteFile(kSavedChoicesFileName, kOtherSaved);
         },
         core::kSavedChoicesChanged, "Enable 1440P 60Hz"},
        {"Save Config.txt removed since the start: the defaults, under the caption of a start without it",
         &core::TForm1Handlers::Button1Click, false, [] { std::filesystem::remove(kSavedChoicesFileName); },
         core::kSavedChoicesChanged, "Enable 2160P 50Hz", core::kCaptionAtStart},
        {"started while another copy wrote, and the pair it left agrees", &core::TForm1Handlers::Button1Click, true, [] {}, "",
         nullptr},
        {"started while another copy wrote, and setting.txt names other choices", &core::TForm1Handlers::Button1Click, true,
         [&] { WriteFile(kDeviceSettingFileName, kOtherSetting); }, kDisagree, "Disable 1080P 60Hz"},
        {"started while another copy wrote, and that write stopped between its files", &core::TForm1Handlers::Button3Click,
         true,
         [&] {
             WriteFile(kDeviceSettingFileName, kOtherSetting);
             WriteFile(".Save Config.txt.trovix-tmp.ab3xy9", kOtherSaved);
         },
         core::kSavedChoicesChanged, "Enable 1440P 60Hz"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        const TemporaryFolder folder;
        WriteFile(kDeviceSettingFileName, kShownSetting);
        WriteFile(kSavedChoicesFileName, kShownSaved);
        Form form;
        {
            // The lock lives until the end of this block. It has to be gone before the command
            // runs, which would otherwise find the folder busy.
            std::optional<WritingLock> otherCopy;
            if (row.startWhileAnotherCopyWrites)
                REQUIRE(otherCopy.emplace(std::chrono::milliseconds(0)).held());
            // A start must show the saved choices without an error even while another copy holds
            // the lock.
            REQUIRE(form.run(&core::TForm1Handlers::FormCreate) == "");
            REQUIRE(form.window.checked() == "Disable 1080P 60Hz");
            row.betweenStartAndCommand();
        }
        // Read after the row's change and before the press, so that the check below sees only what
        // the press itself does. Save Config.txt is not compared this way, because in the last row
        // the first press puts the leftover in its place.
        const std::string settingBefore = ReadFile(kDeviceSettingFileName);

        CHECK(form.run(row.command) == row.firstPress);
        if (!row.firstPress.empty()) {
            CHECK_FALSE(form.window.closed);
            CHECK(form.window.checked() == row.shownAfterFirstPress);
            CHECK(form.window.caption == row.captionAfterFirstPress);
            CHECK(ReadFile(kDeviceSettingFileName) == settingBefore);
            CHECK(form.report.str() == "");
            // What the window shows now is what the next press writes over.
            CHECK(form.run(row.command) == "");
        }
        CHECK(form.window.closed);
        // Compared with the buttons as they are after the write, which fits both commands: Default
        // setting has checked the defaults by then.
        CHECK(ReadFile(kSavedChoicesFileName) == ComposeSavedChoicesText(ChoicesChecked(form.window)));
        CHECK(Listing() == "Save Config.txt|setting.txt");
    }
}

TEST_CASE("a command runs at most once: once the window is closing, no press writes again")
{
    const TemporaryFolder folder;
    Form form;
    form.run(&core::TForm1Handlers::FormCreate);
    REQUIRE(form.run(&core::TForm1Handlers::Button1Click) == "");
    REQUIRE(form.window.closed);
    // Removing the file makes a second write visible, as it would bring setting.txt back.
    std::filesystem::remove(kDeviceSettingFileName);

    // Presses that were on their way before the window went: a held Return, a double click.
    CHECK(form.run(&core::TForm1Handlers::Button1Click) == "");
    CHECK(form.run(&core::TForm1Handlers::Button3Click) == "");
    CHECK(Listing() == "Save Config.txt");
    // The report still has the two lines of the first press and no more.
    CHECK(form.report.str() == PathInWorkingFolder("setting.txt") + "\n" + PathInWorkingFolder("Save Config.txt") + "\n");
}

TEST_CASE("a folder the window has shown nothing of is written at once only where that writes over nothing unseen")
{
    // As the page picks a card at a later press: its saved choices are shown first unless there are
    // none, or they are those checked, read whole and agreeing.
    const DeviceChoices checked{MotionChoice::Disable, FrameSizeChoice::P1080, FrequencyChoice::Hz60};
    const auto reading = [](std::vector<Choice> applied, bool examinedAllThreeLines, std::string error) {
        return core::FolderReading{std::move(applied), examinedAllThreeLines, std::move(error)};
    };
    struct Row {
        const char* why;
        core::FolderReading now;
        bool writes;
        std::string box;
    };
    const std::vector<Choice> same{MotionChoice::Disable, FrameSizeChoice::P1080, FrequencyChoice::Hz60};
    // The flag for the three lines tells two readings apart that are otherwise the same. No
    // choices, no error and false means there is no file, so writing loses nothing. No choices, no
    // error and true means a file whose lines name nothing; it stands for the defaults, which
    // differ from what is checked, so they are shown first.
    const Row rows[] = {
        {"no Save Config.txt: the window's choices stand", reading({}, false, ""), true, ""},
        {"the choices checked, whole", reading(same, true, ""), true, ""},
        {"other choices", reading({MotionChoice::Enable, FrameSizeChoice::P1080, FrequencyChoice::Hz60}, true, ""), false, ""},
        {"lines that name nothing: the defaults, which are not those checked", reading({}, true, ""), false, ""},
        {"too short to read, though what it names is checked", reading({MotionChoice::Disable}, false, "List index out of bounds (1)"),
         false, "List index out of bounds (1)"},
        {"cannot be read", reading({}, false, "Cannot open file Save Config.txt"), false, "Cannot open file Save Config.txt"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        // No earlier reading is given, which says that the window has shown nothing of this
        // folder.
        const core::CommandDecision decision = core::DecideCommand(std::nullopt, row.now, checked);
        CHECK(decision.writes == row.writes);
        CHECK(decision.box == row.box);
    }
    // One the window shows is written only as it was shown.
    CHECK(core::DecideCommand(reading(same, true, ""), reading(same, true, ""), checked).writes);
    // The folder now holds just what is checked, and with no earlier reading that would be
    // written. Here the window had shown a folder without saved choices, so the change since then
    // is what counts.
    CHECK(core::DecideCommand(reading({}, false, ""), reading(same, true, ""), checked).box == core::kSavedChoicesChanged);
}

TEST_CASE("one command at a time, and none once the window is closing")
{
    core::OneCommandAtATime commands;
    CHECK(commands.begin());
    CHECK_FALSE(commands.begin()); // a second press while the first is under way (the page's await)
    commands.end();
    CHECK(commands.begin());
    commands.end();
    // No command is under way at this point, so the refusal that follows can only come from the
    // closing.
    commands.close();
    CHECK_FALSE(commands.begin());
}
