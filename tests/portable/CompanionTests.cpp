// The companion that writes and shows cards from a command line: how it reads its arguments, what it
// writes into a folder given its choices and the folder's own, what it shows of a folder, and how one
// call goes through several folders. Real files in a temporary working folder; the clock a fixed
// instant, the time zone UTC.

#include "StandInForm.h"
#include "SystemCallLog.h"
#include "TemporaryFolder.h"

#include "config/ConfigFiles.h"
#include "companion/Companion.h"
#include "companion/CompanionOutput.h"
#include "companion/CompanionShow.h"
#include "companion/CompanionWrite.h"
#include "config/WritingLock.h"

#include <doctest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace trovix;
using portabletest::Lines;
using portabletest::Listing;
using portabletest::ReadFile;
using portabletest::TemporaryFolder;
using portabletest::WriteFile;
namespace systemcalls = testsupport::systemcalls;
namespace fs = std::filesystem;

namespace {

// 2026-08-15 02:32:09 UTC.
constexpr ClockInstant kInstant{1786761129, 0};
// These strings are built in the order they stand, and kFullTail takes in kStamp, so kStamp has to
// come before it.
const std::string kStamp = "2026-08-15@02:32:09";
// The numbers are codes: VideoSize 0, 1 and 2 are the sizes 2160, 1440 and 1080, and Flicker 1 is
// 50 Hz, 0 is 60 Hz. Lines puts CR LF between the entries and none after the last, which is why
// each tail added to them begins with one.
const std::string kDefaults = Lines({"MotionSensitivity=1", "VideoSize=0", "Flicker=1"});
const std::string kDisable1080P60Hz = Lines({"MotionSensitivity=0", "VideoSize=2", "Flicker=0"});
// What follows the three choices in a setting.txt of the full kind. One of the default kind stops
// after its DateTime line.
const std::string kFullTail = "\r\nDateTime=" + kStamp + "\r\nTimeStampLogoTXT=@\r\nSensorFlip=1";
const std::string kDisagree =
    "setting.txt holds other settings than Save Config.txt; the choices shown are those of Save Config.txt";

// A choice that was not given becomes "-", so that a row's expected text also states which choices
// must be absent.
template <typename Value>
std::string Word(const std::optional<Value>& value)
{
    return value ? std::string(core::OptionWord(*value)) : "-";
}

// A request in a few words: "write default motion=- flicker=60 size=- [a|b]", or its error.
std::string Describe(const core::CompanionRequest& request)
{
    using Command = core::CompanionRequest::Command;
    // With an error, nothing else of the request is described: the rows for wrong command lines
    // compare the message alone.
    if (!request.error.empty())
        return "error: " + request.error;
    // Indexed by the enumerator's number, so the words must stand in the order of
    // CompanionRequest::Command. An enumerator put in between would shift the words after it, and
    // one added at the end would read past the array.
    const char* commands[] = {"window", "write", "show", "help", "version"};
    std::string text = commands[static_cast<int>(request.command)];
    // For the window, the help and the version the text ends here, so folders and options given
    // beside them do not show: "-platform offscreen card" reads just "window".
    if (request.command != Command::Write && request.command != Command::Show)
        return text;
    if (request.defaults)
        text += " default";
    if (request.nulTerminated)
        text += " null";
    text += " motion=" + Word(request.given.motion) + " flicker=" + Word(request.given.frequency) + " size="
            + Word(request.given.frameSize) + " [";
    // The bar goes before each folder but the first: a and b give "[a|b]", and a request without
    // folders gives "[]".
    for (std::size_t i = 0; i < request.folders.size(); ++i)
        text += (i ? "|" : "") + request.folders[i];
    return text + "]";
}

// Leaves the parser's second argument at its default, that of a program with a window, under which
// a command line that asks nothing of the companion reads as "window" and not as an error.
core::CompanionRequest Parsed(const std::vector<std::string>& arguments)
{
    return core::ParseCompanionArguments(arguments);
}

// WriteCard's outcome in the current folder: "written", or what it said.
std::string WriteAndDescribe(const std::vector<std::string>& options)
{
    // The row's options go between the command and the folder, so a row needs to name only what it
    // is about.
    std::vector<std::string> arguments{"--write"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(".");
    const core::CompanionRequest request = Parsed(arguments);
    // A slip in a row's options ends the test case here, instead of passing for an outcome of the
    // write.
    REQUIRE(request.error.empty());
    try {
        // The clock handed in gives kInstant at every reading, which is why the stamps expected in
        // the files can be the constant kStamp.
        core::WriteCard(request, [] { return kInstant; });
        return "written";
    } catch (const ConfigError& error) {
        return error.what();
    }
}

// What one run leaves to be checked: the exit status, and all that was written to each stream,
// joined in order.
struct Run {
    int status;
    std::string out;
    std::string err;
};

// A stream that keeps what it is given, each write apart, and fails every write from the `failFrom`th on
// (from 0) with `reason`.
struct StreamKept {
    // One entry for each call of the writer, a failed call included, so its size is also the
    // number of the next write, counted from 0.
    std::vector<std::string> writes;
    // The largest std::size_t, which the number of writes does not reach: unless a test sets it,
    // no write fails.
    std::size_t failFrom = static_cast<std::size_t>(-1);
    std::string reason = "No space left on device";

    // The function returned keeps a pointer to this object, so the object must outlive it and not
    // move; the tests declare their streams before the output that uses them. It answers with an
    // empty string for a write that went through, and otherwise with the reason it failed.
    // failFrom and reason are looked at on each call, not when the writer is made.
    core::WriteWhole writer()
    {
        return [this](std::string_view bytes) -> std::string {
            // With failFrom 1, the first call finds no entry and keeps its bytes; the second finds
            // one and fails, and so does each call after it. The empty entry records the attempt
            // and adds nothing to text().
            if (writes.size() >= failFrom) {
                writes.emplace_back();
                return reason;
            }
            writes.emplace_back(bytes);
            return {};
        };
    }
    std::string text() const
    {
        std::string all;
        for (const std::string& write : writes)
            all += write;
        return all;
    }
};

// Takes a command line all the way from its arguments to the exit status, with both streams kept
// in memory and the clock fixed. The files are real, though, and relative folders start from the
// current one, so a test sets up its TemporaryFolder before calling this.
Run RunWith(const std::vector<std::string>& arguments, bool programHasAWindow = true)
{
    StreamKept out;
    StreamKept err;
    // The name given last is what messages on standard error begin with, as in "trovix-setup:
    // gone: ...".
    core::CompanionOutput output(out.writer(), err.writer(), "trovix-setup");
    const int status = core::RunCompanion(core::ParseCompanionArguments(arguments, programHasAWindow), output,
                                          [] { return kInstant; });
    return {status, out.text(), err.text()};
}

// Puts the two files in the current folder, where they are given.
void PutFiles(const char* saved, const char* setting)
{
    // Null leaves the file out, while "" makes an empty one. The difference matters: --show calls
    // the first "absent", and reports the second as too short to read.
    if (saved)
        WriteFile(kSavedChoicesFileName, saved);
    if (setting)
        WriteFile(kDeviceSettingFileName, setting);
}

// Ends every line with a break, the last one too, so an empty list gives "" and a list of one
// empty line gives "\n".
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

// Each row pairs a command line with the text Describe makes of its parse. One comparison thus
// covers the command, the choices, the folders in their order, or the exact wording of the error.
TEST_CASE("the companion reads its command line with getopt's conventions")
{
    struct Row {
        std::vector<std::string> arguments;
        const char* read;
    };
    // A value may follow its option as the next argument or after "=", and both forms are mixed in
    // the rows on purpose of coverage. -z is the short form of --null, and a lone "-" counts as a
    // folder. The row with no arguments is the program started bare.
    const Row rows[] = {
        {{"--write", "card"}, "write motion=- flicker=- size=- [card]"},
        {{"--write", "--motion", "disable", "--flicker=60", "--size", "1080", "a", "b"},
         "write motion=disable flicker=60 size=1080 [a|b]"},
        // Options among the folders; the window's own words for a choice, in any case.
        {{"a", "--write", "--size=1440P", "b", "--flicker", "50hz", "--motion=ENABLE"}, "write motion=enable flicker=50 size=1440 [a|b]"},
        // The same value twice is no contradiction.
        {{"--write", "--motion", "disable", "--motion=Disable", "a"}, "write motion=disable flicker=- size=- [a]"},
        {{"--write", "--default", "card"}, "write default motion=- flicker=- size=- [card]"},
        {{"--show", "a", "b"}, "show motion=- flicker=- size=- [a|b]"},
        // After "--", and as the value of an option, a word is what it is.
        {{"--write", "--", "--show", "-h"}, "write motion=- flicker=- size=- [--show|-h]"},
        {{"--show", "-", "x"}, "show motion=- flicker=- size=- [-|x]"},
        {{"--show", "-z", "a"}, "show null motion=- flicker=- size=- [a]"},
        {{"--null", "--write", "a"}, "write null motion=- flicker=- size=- [a]"},
        // --help and --version answer whatever else is there, Qt's options or a mistake, but for a folder.
        {{"--help"}, "help"},
        {{"-h", "--write"}, "help"},
        {{"-platform", "xcb", "--help"}, "help"},
        {{"--write", "--motion=maybe", "--version"}, "version"},
        {{"--write", "--motion=maybe", "a", "--", "--help"}, "error: invalid argument 'maybe' for '--motion' (enable or disable)"},
        // The window's command lines: a folder, Qt's options, or a companion option after "--".
        {{}, "window"},
        {{"card"}, "window"},
        {{"-platform", "offscreen", "card"}, "window"},
        {{"--", "--write"}, "window"},
        // Wrong: each says why.
        {{"--write"}, "error: no folder is given (. is the current one)"},
        {{"--write", "--show", "a"}, "error: '--write' and '--show' cannot be given together"},
        {{"--motion", "disable", "a"}, "error: '--write' or '--show' is needed"},
        {{"--show", "--size", "1080", "a"}, "error: '--motion', '--flicker', '--size' and '--default' are options of '--write'"},
        {{"--show", "--default", "a"}, "error: '--motion', '--flicker', '--size' and '--default' are options of '--write'"},
        {{"-z", "a"}, "error: '--write' or '--show' is needed"},
        {{"--show", "-z0", "a"}, "error: invalid option -- 'z'"},
        {{"--write", "--default", "--motion", "enable", "a"},
         "error: '--default' writes the defaults: it cannot be given with '--motion', '--flicker' or '--size'"},
        {{"--write", "a", "--motion"}, "error: option '--motion' requires an argument"},
        {{"--write", "--motion=maybe", "a"}, "error: invalid argument 'maybe' for '--motion' (enable or disable)"},
        {{"--write", "--flicker", "55", "a"}, "error: invalid argument '55' for '--flicker' (50 or 60)"},
        {{"--write", "--size", "720", "a"}, "error: invalid argument '720' for '--size' (2160, 1440 or 1080)"},
        {{"--write", "--size", "", "a"}, "error: invalid argument '' for '--size' (2160, 1440 or 1080)"},
        {{"--write=yes", "a"}, "error: option '--write' doesn't allow an argument"},
        {{"--write", "--colour", "blue", "a"}, "error: unrecognized option '--colour'"},
        {{"--write", "-x", "a"}, "error: invalid option -- 'x'"},
        {{"--write", "--motion", "enable", "--motion", "disable", "a"}, "error: '--motion' is given twice, with different values"},
    };
    for (const Row& row : rows) {
        std::string arguments;
        // The brackets show in a failure's report where each argument begins and ends: the empty
        // value given to --size appears as "[]" and would otherwise be invisible.
        for (const std::string& argument : row.arguments)
            arguments += "[" + argument + "]";
        CAPTURE(arguments);
        CHECK(Describe(Parsed(row.arguments)) == row.read);
    }

    // A program without a window reads every command line as the companion's.
    CHECK(Describe(core::ParseCompanionArguments({"card"}, false)) == "error: '--write' or '--show' is needed");
    // Once a command is named, having a window or not makes no difference: this is the text the
    // first row expects too.
    CHECK(Describe(core::ParseCompanionArguments({"--write", "card"}, false)) == "write motion=- flicker=- size=- [card]");
}

// Each row lays out a folder, writes once, and compares the outcome and both files byte for byte.
// Together they fix the order of precedence: a choice given on the command line, then the folder's
// own, then the default. Where the folder's files are too short or contradict each other the write
// is refused, and rows with all three choices or with --default show how it goes ahead without
// relying on them.
TEST_CASE("--write writes the window's files, with the choices given over the folder's own")
{
    struct Row {
        const char* why;
        const char* saved;   // Save Config.txt before, or nullptr
        const char* setting; // setting.txt before, or nullptr
        std::vector<std::string> options;
        std::string outcome;
        std::string savedAfter;   // "" where nothing may change
        std::string settingAfter; // likewise
    };
    // The rows hold plain pointers into this string and the others named here, so each must live
    // until the loop is over. A string put together inside a row and passed by c_str() would be
    // gone before the first check.
    const std::string oldSetting = kDisable1080P60Hz + "\r\nDateTime=2026-01-01@08:00:00\r\nTimeStampLogoTXT=@\r\nSensorFlip=1";
    const std::string disable1440 = Lines({"MotionSensitivity=0", "VideoSize=1", "Flicker=0"});
    // This text and the next hold the same choices and differ only in the two lines after
    // DateTime. Those lines decide the kind, and so whether a fresh stamp gives four lines or six.
    const std::string oldDefault = kDefaults + "\r\nDateTime=2026-01-01@08:00:00";
    const std::string oldFullDefault = kDefaults + "\r\nDateTime=2026-01-01@08:00:00\r\nTimeStampLogoTXT=@\r\nSensorFlip=1";
    // With --size 1440 over a folder holding 0, 2, 0 (motion, size, flicker), only the middle code
    // changes, giving 0, 1, 0, and the January stamp gives way to kStamp. Indexes in the messages
    // count from 0: a Save Config.txt of one line has index 0, so reading fails at (1).
    const Row rows[] = {
        {"an empty folder: the defaults", nullptr, nullptr, {}, "written", kDefaults, kDefaults + kFullTail},
        {"a fresh stamp with the folder's own settings", kDisable1080P60Hz.c_str(), oldSetting.c_str(), {}, "written",
         kDisable1080P60Hz, kDisable1080P60Hz + kFullTail},
        {"one choice given, the others the folder's", kDisable1080P60Hz.c_str(), oldSetting.c_str(), {"--size", "1440"},
         "written", disable1440, disable1440 + kFullTail},
        {"every choice given", nullptr, nullptr, {"--motion", "disable", "--flicker", "60", "--size", "1080"}, "written",
         kDisable1080P60Hz, kDisable1080P60Hz + kFullTail},
        {"--default: the files of \"Default setting\"", kDisable1080P60Hz.c_str(), oldSetting.c_str(), {"--default"},
         "written", kDefaults, kDefaults + "\r\nDateTime=" + kStamp},
        {"lines that name nothing: the defaults, as the window shows", "x\r\ny\r\nz", nullptr, {"--flicker", "60"},
         "written", Lines({"MotionSensitivity=1", "VideoSize=0", "Flicker=0"}),
         Lines({"MotionSensitivity=1", "VideoSize=0", "Flicker=0"}) + kFullTail},
        {"a Save Config.txt too short to read: nothing written", "MotionSensitivity=0", oldSetting.c_str(), {"--size", "1440"},
         "List index out of bounds (1); nothing was written: give --motion, --flicker and --size to write this folder all the same",
         "", ""},
        {"the same with every choice given: written", "MotionSensitivity=0", oldSetting.c_str(),
         {"--motion", "enable", "--flicker", "50", "--size", "1440"}, "written",
         Lines({"MotionSensitivity=1", "VideoSize=1", "Flicker=1"}), Lines({"MotionSensitivity=1", "VideoSize=1", "Flicker=1"}) + kFullTail},
        {"a pair that disagrees: nothing written", kDefaults.c_str(), oldSetting.c_str(), {},
         kDisagree + "; nothing was written: give --motion, --flicker and --size to write this folder all the same", "", ""},
        {"the same with --default: written", kDefaults.c_str(), oldSetting.c_str(), {"--default"}, "written", kDefaults,
         kDefaults + "\r\nDateTime=" + kStamp},
        {"a card of \"Default setting\" restamped stays one", kDefaults.c_str(), oldDefault.c_str(), {}, "written", kDefaults,
         kDefaults + "\r\nDateTime=" + kStamp},
        {"the same without its Save Config.txt", nullptr, oldDefault.c_str(), {}, "written", kDefaults,
         kDefaults + "\r\nDateTime=" + kStamp},
        {"a card of \"Default setting\" given a choice: what \"Create configuration file\" writes", kDefaults.c_str(),
         oldDefault.c_str(), {"--flicker", "50"}, "written", kDefaults, kDefaults + kFullTail},
        {"the same with every choice given", kDefaults.c_str(), oldDefault.c_str(),
         {"--motion", "enable", "--flicker", "50", "--size", "2160"}, "written", kDefaults, kDefaults + kFullTail},
        {"a card of \"Create configuration file\" with the defaults stays one", kDefaults.c_str(),
         oldFullDefault.c_str(), {}, "written",
         kDefaults, kDefaults + kFullTail},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        // A new folder for every row, so that no row finds the files of the one before.
        TemporaryFolder folder;
        PutFiles(row.saved, row.setting);
        // Read between the set-up and the write: for a refused write, these are the texts that
        // must still be there afterwards.
        const std::string savedBefore = ReadFile(kSavedChoicesFileName);
        const std::string settingBefore = ReadFile(kDeviceSettingFileName);

        CHECK(WriteAndDescribe(row.options) == row.outcome);
        // An empty expectation means "as before", so a row cannot ask for a file that ends up
        // empty; none needs to.
        CHECK(ReadFile(kSavedChoicesFileName) == (row.savedAfter.empty() ? savedBefore : row.savedAfter));
        CHECK(ReadFile(kDeviceSettingFileName) == (row.settingAfter.empty() ? settingBefore : row.settingAfter));
        // Both names hold for every row: the refused rows began with both files, and the others
        // create what was missing. A temporary file left behind would show up here as well.
        CHECK(Listing() == "Save Config.txt|setting.txt");
    }
}

// The kind depends on the whole text, not on the number of lines alone: four lines are "Default
// setting" only with the default choices, while six lines are "Create configuration file" with any
// of the choices tried here. The function is given a text and reads no file, so the rows need no
// folder.
TEST_CASE("which command's setting.txt a text is: the kind --write keeps and --show names")
{
    const std::string fullLines = "\r\nDateTime=" + kStamp + "\r\nTimeStampLogoTXT=@\r\nSensorFlip=1";
    struct Row {
        const char* why;
        std::string text;
        // No value means that the text is neither command's, which --show prints as "kind: other".
        std::optional<ConfigFlavour> kind;
    };
    // Several rows spoil a single thing in a text that would otherwise have a kind. One space
    // after "MotionSensitivity=1" is enough, for that line then names no choice.
    const Row rows[] = {
        {"as \"Default setting\" writes it", kDefaults + "\r\nDateTime=" + kStamp, ConfigFlavour::Default},
        {"as \"Create configuration file\" writes it", kDisable1080P60Hz + fullLines, ConfigFlavour::Full},
        {"the same with the defaults", kDefaults + fullLines, ConfigFlavour::Full},
        {"lines ended by LF alone, read as the recorder's are", "MotionSensitivity=1\nVideoSize=0\nFlicker=1\nDateTime=" + kStamp + "\n",
         ConfigFlavour::Default},
        {"four lines of other choices than the defaults", kDisable1080P60Hz + "\r\nDateTime=" + kStamp, std::nullopt},
        {"a fifth line of its own", kDefaults + "\r\nDateTime=" + kStamp + "\r\nSensorFlip=1", std::nullopt},
        {"one fixed entry missing", kDefaults + "\r\nDateTime=" + kStamp + "\r\nTimeStampLogoTXT=@", std::nullopt},
        {"a stamp of no stamp's form", kDefaults + "\r\nDateTime=yesterday", std::nullopt},
        {"no DateTime line", kDefaults, std::nullopt},
        {"a line that names nothing", "MotionSensitivity=1 \r\nVideoSize=0\r\nFlicker=1\r\nDateTime=" + kStamp, std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        CHECK(FlavourOfDeviceSettingText(row.text) == row.kind);
    }
}

// The companion is handed its clock as a function, so the test can look at the lock at the very
// moment of a reading. The probe asks for the current folder's lock, and finds it busy only if the
// companion has entered the folder and locked it by then.
TEST_CASE("--write reads the clock for each folder's stamp once, while it holds that folder's lock")
{
    const TemporaryFolder folder;
    fs::create_directory("first");
    fs::create_directory("second");
    // One entry for each reading of the clock: the length tells how often it was read, the values
    // whether the lock was free.
    std::vector<bool> lockFreeAtEachReading;
    StreamKept out;
    StreamKept err;
    core::CompanionOutput output(out.writer(), err.writer(), "trovix-setup");
    const int status = core::RunCompanion(core::ParseCompanionArguments({"--write", "first", "second"}), output, [&] {
        // No waiting: the lock is held by the caller of this function, which cannot let go of it
        // before the function returns.
        const WritingLock probe(std::chrono::milliseconds(0));
        // Compared with Busy, not with held(): a probe that failed for some other reason counts as
        // free here, and so fails the test instead of passing for a held lock.
        lockFreeAtEachReading.push_back(probe.state() != WritingLock::State::Busy);
        return kInstant;
    });
    CHECK(err.text() == "");
    CHECK(status == 0);
    // Exactly two readings, one for each folder, and the lock taken at both.
    CHECK(lockFreeAtEachReading == std::vector<bool>{false, false});
}

// Without the finishing step, the two files would disagree and the write would be refused, as a
// row of the test above has it.
TEST_CASE("--write finishes a write that was stopped between its two files before taking the folder's choices")
{
    // setting.txt names Disable, 1080P and 60Hz, Save Config.txt still the defaults, and the new
    // Save Config.txt lies whole beside it: the choices are those of the stopped write.
    TemporaryFolder folder;
    WriteFile(kDeviceSettingFileName, kDisable1080P60Hz + "\r\nDateTime=2026-01-01@08:00:00\r\nTimeStampLogoTXT=@\r\nSensorFlip=1");
    WriteFile(kSavedChoicesFileName, kDefaults);
    // The name carries the file it was meant to become, and the text holds the same three choices
    // as setting.txt does.
    WriteFile(".Save Config.txt.trovix-tmp.ab3xy9", kDisable1080P60Hz);

    // Only the size is given, so the zeros expected for motion and flicker must come from the
    // stopped write. Taken from the old Save Config.txt, both would be 1.
    CHECK(WriteAndDescribe({"--size", "1440"}) == "written");
    const std::string disable1440 = Lines({"MotionSensitivity=0", "VideoSize=1", "Flicker=0"});
    CHECK(ReadFile(kSavedChoicesFileName) == disable1440);
    CHECK(ReadFile(kDeviceSettingFileName) == disable1440 + kFullTail);
    // The temporary file is no longer there once its write has been finished.
    CHECK(Listing() == "Save Config.txt|setting.txt");
}

TEST_CASE("--write lists the folder once and reads each file once, and reads what an interrupted write left put right")
{
    // The folder is listed once, under its lock, for every leftover of both files: what is put back,
    // finished and removed is taken from that one listing. No leftover can appear after it, since every
    // writer of ours takes the lock before it makes one; and setting.txt's kind and its choices come from
    // one read, made after what was moved aside is back. Each row holds what another listing or a read
    // made before the put-back would have missed.
    const std::string oldDefault = kDefaults + "\r\nDateTime=2026-01-01@08:00:00";
    // Breaks off inside its second line, so it does not hold all three choices and cannot finish a
    // write.
    const std::string cutShort = "MotionSensitivity=1\r\nVideo";
    struct Row {
        const char* why;
        const char* setting; // nullptr: no file
        // The name and the text of each file laid beside the two real ones before the write.
        std::vector<std::pair<std::string, std::string>> leftovers;
        int reads; // of each file
    };
    const Row rows[] = {
        {"a card of \"Default setting\"", oldDefault.c_str(), {}, 1},
        {"its setting.txt moved aside by a write stopped on a file system that will not rename over a file, "
         "and a temporary file of each",
         nullptr,
         {{".setting.txt.trovix-old.ab3xy9", oldDefault}, {".setting.txt.trovix-tmp.k2p9q1", cutShort}},
         1},
        {"old files moved aside left beside both names",
         oldDefault.c_str(),
         {{".setting.txt.trovix-old.ab3xy9", kDisable1080P60Hz}, {".Save Config.txt.trovix-old.ab3xy9", kDisable1080P60Hz}},
         1},
        // Only where a temporary Save Config.txt may finish a write is the pair read before the write's
        // own reading: a rare case, and the pair as finished is what that reading sees.
        {"the same with a temporary Save Config.txt, which finishes nothing", nullptr,
         {{".setting.txt.trovix-old.ab3xy9", oldDefault},
          {".setting.txt.trovix-tmp.k2p9q1", cutShort},
          {".Save Config.txt.trovix-tmp.k2p9q1", cutShort}},
         2},
    };
    for (const Row& row : rows) {
        INFO(std::string(row.why));
        TemporaryFolder folder;
        PutFiles(kDefaults.c_str(), row.setting);
        for (const auto& [name, text] : row.leftovers)
            WriteFile(name, text);

        // Begun only after the files are laid out, so that the test's own writing of them is not
        // counted.
        const systemcalls::Recording recording;
        CHECK(WriteAndDescribe({}) == "written");
        // Copied before the checks below, whose reading and listing of the folder must not add to
        // the counts.
        const std::vector<std::string> calls = recording.calls();
        const auto count = [&](const std::string& start) {
            // A search by rfind from position 0 can match only at the start, so this counts the
            // calls that begin with `start`. The space that ends each prefix keeps a longer file
            // name with the same beginning from being counted.
            return std::count_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(start, 0) == 0; });
        };
        CHECK(count("list ") == 1);
        CHECK(count("open setting.txt ") == row.reads);
        CHECK(count("open Save Config.txt ") == row.reads);
        // Still a card of "Default setting": its kind was read from the file as it was put back.
        CHECK(ReadFile(kDeviceSettingFileName) == kDefaults + "\r\nDateTime=" + kStamp);
        // Still the defaults, also in the row where an old file with other choices was lying
        // beside it: a file moved aside is not put back over one that is there.
        CHECK(ReadFile(kSavedChoicesFileName) == kDefaults);
        CHECK(Listing() == "Save Config.txt|setting.txt");
    }
}

// Lines and problems are compared apart, each as one text. A folder may have something unusual and
// still no problem: an absent file, a leftover or a line that names nothing is told among the
// lines only.
TEST_CASE("--show tells what a folder holds, and what is amiss there, changing nothing")
{
    struct Row {
        const char* why;
        const char* saved;   // nullptr: no file
        const char* setting; // nullptr: no file
        const char* leftover; // a temporary file's name, or one moved aside, or nullptr
        std::string lines;
        std::string problems;
    };
    const std::string fullSetting = kDisable1080P60Hz + kFullTail;
    const std::string defaultSetting = kDefaults + "\r\nDateTime=" + kStamp;
    // "disagree" needs all three choices from both files; with a file absent or a choice unread,
    // the pair is "incomplete". A file is shown as far as it goes: the single line
    // "MotionSensitivity=0" gives motion=disable, then "-" for the rest, and the problem names
    // index 1, the first one missing. An empty file already fails at index 0.
    const Row rows[] = {
        {"nothing there", nullptr, nullptr, nullptr,
         "Save Config.txt: absent\nsetting.txt: absent\npair: incomplete\n", ""},
        {"a pair as written", kDisable1080P60Hz.c_str(), fullSetting.c_str(), nullptr,
         "Save Config.txt: motion=disable flicker=60 size=1080\n"
         "setting.txt: motion=disable flicker=60 size=1080 DateTime=2026-08-15@02:32:09\nkind: create\npair: agree\n",
         ""},
        {"the files of \"Default setting\"", kDefaults.c_str(), defaultSetting.c_str(), nullptr,
         "Save Config.txt: motion=enable flicker=50 size=2160\n"
         "setting.txt: motion=enable flicker=50 size=2160 DateTime=2026-08-15@02:32:09\nkind: default\npair: agree\n",
         ""},
        {"a pair that disagrees", kDefaults.c_str(), fullSetting.c_str(), nullptr,
         "Save Config.txt: motion=enable flicker=50 size=2160\n"
         "setting.txt: motion=disable flicker=60 size=1080 DateTime=2026-08-15@02:32:09\nkind: create\npair: disagree\n",
         kDisagree + "\n"},
        {"a line that names nothing, and a stamp of no stamp's form", "MotionSensitivity=1 \r\nVideoSize=1\r\nFlicker=0",
         "MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0\r\nDateTime=yesterday", nullptr,
         "Save Config.txt: motion=- flicker=60 size=1440\nsetting.txt: motion=disable flicker=60 size=1440 DateTime=-\n"
         "kind: other\npair: incomplete\n",
         ""},
        {"files too short to read", "MotionSensitivity=0", "", nullptr,
         "Save Config.txt: motion=disable flicker=- size=-\nsetting.txt: motion=- flicker=- size=- DateTime=-\n"
         "kind: other\npair: incomplete\n",
         "Save Config.txt: List index out of bounds (1)\nsetting.txt: List index out of bounds (0)\n"},
        {"what an interrupted write left", kDefaults.c_str(), nullptr, ".setting.txt.trovix-tmp.k2p9q1",
         "Save Config.txt: motion=enable flicker=50 size=2160\nsetting.txt: absent\npair: incomplete\n"
         "leftover: .setting.txt.trovix-tmp.k2p9q1\n",
         ""},
        {"an old file a write moved aside, on a file system that will not rename over a file", kDefaults.c_str(), nullptr,
         ".setting.txt.trovix-old.k2p9q1",
         "Save Config.txt: motion=enable flicker=50 size=2160\nsetting.txt: absent\npair: incomplete\n"
         "leftover: .setting.txt.trovix-old.k2p9q1\n",
         ""},
        {"what a write stopped between its two files left", kDefaults.c_str(), fullSetting.c_str(),
         ".Save Config.txt.trovix-tmp.ab3xy9",
         "Save Config.txt: motion=enable flicker=50 size=2160\n"
         "setting.txt: motion=disable flicker=60 size=1080 DateTime=2026-08-15@02:32:09\nkind: create\npair: disagree\n"
         "leftover: .Save Config.txt.trovix-tmp.ab3xy9\n",
         kDisagree + "\n"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        TemporaryFolder folder;
        PutFiles(row.saved, row.setting);
        if (row.leftover)
            WriteFile(row.leftover, "MotionSensitivity=0");
        // The names before the call, with the leftover among them. Where --write clears leftovers
        // away, --show must leave them, so the listing has to be the same at the end.
        const std::string listing = Listing();

        const core::CardContents card = core::ShowCard();
        CHECK(Joined(card.lines) == row.lines);
        CHECK(Joined(card.problems) == row.problems);
        CHECK(Listing() == listing);
    }
}

// The folders are given relative to the start, so the companion must come back after each one, a
// failed one too: otherwise "b" would be looked for inside "a".
TEST_CASE("one call goes through every folder, each entered from where it started, and tells each failure")
{
    TemporaryFolder top;
    fs::create_directories("cards/a");
    fs::create_directories("cards/b");
    fs::create_directories("cards/c");
    WriteFile("cards/b/Save Config.txt", "MotionSensitivity=0"); // too short: not written
    WriteFile("cards/c/setting.txt", "");
    fs::create_directory("cards/c/Save Config.txt"); // a folder in the way
    fs::current_path("cards");
    // Kept to check at the end that the run left the working folder where it found it.
    const std::string cards = fs::current_path().u8string();
    // Each file named after its folder as given, whatever the folder leads to.
    const auto path = [](const std::string& folder, const char* name) {
#ifdef _WIN32
        // For folders given without a slash. The names expected for "a/../a" are spelled out
        // below, since those keep "/" on Windows as well.
        return folder + "\\" + name;
#else
        return folder + "/" + name;
#endif
    };

    // Two of the five succeed, both of them the folder a under different spellings. The three that
    // fail stand between them, so the last one also shows that a failure does not end the run.
    const Run run = RunWith({"--write", "--flicker", "60", "a", "b", "c", "gone", "a/../a"});
    CHECK(run.status == core::kSomeFolderFailed);
    CHECK(run.out
          == path("a", "setting.txt") + "\n" + path("a", "Save Config.txt") + "\n"
                 + "a/../a/setting.txt\na/../a/Save Config.txt\n"); // a folder given with slashes keeps them
    const std::string errors = run.err;
    // Found at position 0: the failure of b is the first thing said, as a had nothing to report.
    CHECK(errors.find("trovix-setup: b: List index out of bounds (1); nothing was written: give --motion, --flicker and --size "
                      "to write this folder all the same.\n")
          == 0);
    // The search stops at the bracket because the reason that follows is not the same on every
    // system.
    CHECK(errors.find("trovix-setup: c: Cannot create file Save Config.txt (") != std::string::npos);
    // Reaches across the line break, to show that the message on c ends there and the one on gone
    // comes right after it.
    CHECK(errors.find("); nothing was changed.\ntrovix-setup: gone: Cannot open folder gone (") != std::string::npos);
    // Three failures, three line breaks: each is told in a single line.
    CHECK(std::count(errors.begin(), errors.end(), '\n') == 3);
    CHECK(fs::current_path().u8string() == cards);
    // Flicker 60 is code 0; the other two are the defaults, since the folder was empty.
    CHECK(ReadFile("a/Save Config.txt") == Lines({"MotionSensitivity=1", "VideoSize=0", "Flicker=0"}));
    CHECK(ReadFile("b/Save Config.txt") == "MotionSensitivity=0");
    // What stood in the way in c was Save Config.txt, yet setting.txt must still be the empty file
    // it was: the two change together or not at all.
    CHECK(ReadFile("c/setting.txt") == "");

    // --show goes through them the same way.
    const Run shown = RunWith({"--show", "a", "gone"});
    CHECK(shown.status == core::kSomeFolderFailed);
    // Every line starts with the folder it is about, so that the output for several folders can be
    // told apart.
    CHECK(shown.out
          == "a: Save Config.txt: motion=enable flicker=60 size=2160\n"
             "a: setting.txt: motion=enable flicker=60 size=2160 DateTime=2026-08-15@02:32:09\na: kind: create\n"
             "a: pair: agree\n");
    CHECK(shown.err.find("trovix-setup: gone: Cannot open folder gone (") == 0);
    CHECK(RunWith({"--show", "a"}).status == core::kEveryFolderDone);
    // Naming a folder twice is no failure: the second write gets the lock, which it could not if
    // the first still held it.
    CHECK(RunWith({"--write", "a", "a"}).status == core::kEveryFolderDone);
}

TEST_CASE("a wrong command line is said with the usage, and nothing is written")
{
    TemporaryFolder folder;
    // A value that is not allowed, two commands at once, and no command at all. Each names the
    // current folder, so a companion that went ahead regardless would leave files for the listing
    // to find.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--write", "--size", "720", "."}, {"--write", "--show", "."}, {"."}}) {
        // Run as a program without a window: with one, "." alone would be the window's command
        // line and no mistake.
        const Run run = RunWith(arguments, false);
        CHECK(run.status == core::kCommandLineWrong);
        CHECK(run.out.empty());
        // The mistake itself comes first; the usage and the hint at --help follow it.
        CHECK(run.err.find("trovix-setup: ") == 0);
        CHECK(run.err.find("\nUsage: trovix-setup --write [--motion enable|disable]") != std::string::npos);
        CHECK(run.err.find("Try 'trovix-setup --help' for more information.\n") != std::string::npos);
        CHECK(Listing().empty());
    }
}

TEST_CASE("each line is one write, and output that cannot be written is a failure")
{
    // One folder for all the rows: the first row writes the files in a that the --show rows then
    // read.
    TemporaryFolder top;
    fs::create_directories("a");
    fs::create_directories("b");
    struct Row {
        const char* why;
        std::vector<std::string> arguments;
        std::size_t outFailsFrom; // the write of standard output that fails first, or none
        std::size_t errFailsFrom; // the same for standard error
        int status;
        const char* errStarts; // what standard error begins with
    };
    // The same number as StreamKept's own default, so a row with it has a stream that takes every
    // write.
    const std::size_t never = static_cast<std::size_t>(-1);
    // In the row whose reader goes away, the line for a's setting.txt is write 0 and gets through,
    // and write 1 fails. That makes the status a failure, although the files are written. A
    // failing standard error does not change the status by itself: it stays what the folders made
    // it.
    const Row rows[] = {
        {"every line written", {"--write", "a", "gone", "b"}, never, never, core::kSomeFolderFailed, "trovix-setup: gone: "},
        {"--show to a full disk", {"--show", "a"}, 0, never, core::kSomeFolderFailed,
         "trovix-setup: Cannot write to standard output (No space left on device)\n"},
        {"--write whose reader goes after its first line", {"--write", "a", "b"}, 1, never, core::kSomeFolderFailed,
         "trovix-setup: Cannot write to standard output (No space left on device)\n"},
        {"--version to a full disk", {"--version"}, 0, never, core::kSomeFolderFailed,
         "trovix-setup: Cannot write to standard output (No space left on device)\n"},
        {"--help to a full disk", {"--help"}, 0, never, core::kSomeFolderFailed,
         "trovix-setup: Cannot write to standard output (No space left on device)\n"},
        {"standard error full, nothing else amiss", {"--write", "a"}, never, 0, core::kEveryFolderDone, ""},
        {"standard output and standard error full", {"--show", "a"}, 0, 0, core::kSomeFolderFailed, ""},
        {"a folder's failure that cannot be said", {"--write", "gone"}, never, 0, core::kSomeFolderFailed, ""},
    };
    // The size checked below is that of a whole setting.txt of six entries: 43 bytes for the three
    // choices with their breaks, 30 for DateTime, 20 for TimeStampLogoTXT and 14 for SensorFlip
    // make 107.
    for (const Row& row : rows) {
        CAPTURE(std::string(row.why));
        StreamKept out;
        StreamKept err;
        out.failFrom = row.outFailsFrom;
        err.failFrom = row.errFailsFrom;
        core::CompanionOutput output(out.writer(), err.writer(), "trovix-setup");
        const std::optional<int> status = core::AnswerCommandLine(row.arguments, true, output, [] { return kInstant; });
        // Stops the test case if there is no status, before the next line would read an empty
        // optional.
        REQUIRE(status);
        CHECK(*status == row.status);
        // An empty errStarts is found at position 0 of any text, so the rows that have one check
        // nothing of standard error here.
        CHECK(err.text().find(row.errStarts) == 0);
        // Each write a whole line (the help a whole text), never a piece of one.
        for (const StreamKept* stream : {&out, &err}) {
            for (const std::string& write : stream->writes) {
                CAPTURE(write);
                // A failed write is kept as an empty entry, hence the first half. The inner
                // parentheses are needed because doctest does not take a bare || apart.
                CHECK((write.empty() || write.back() == '\n'));
                if (row.arguments.front() != "--help")
                    CHECK(std::count(write.begin(), write.end(), '\n') <= 1);
            }
        }
        // The files written stay whole, whatever could not be said of them.
        if (row.arguments.front() == "--write" && row.arguments.back() != "gone")
            CHECK(ReadFile("a/setting.txt").size() == 107);
        // The failure of standard output is said once.
        const std::string said = err.text();
        // The first and the last place found are the same when it is said once. When it is not
        // said at all both are npos, so rows without that failure pass too.
        CHECK(said.find("Cannot write to standard output") == said.rfind("Cannot write to standard output"));
    }
}
