// What the page asks of the core, compiled to WebAssembly: the bytes of both files at the moment of
// writing, the read-back of the saved choices, the clock box's text, and the words of an error box (the
// designed window it is given when it is built: DesignJson.h). The page's script only draws, listens
// and moves these bytes; it composes none of them. Every answer is JSON, valid until the next call.

#include "config/ConfigFiles.h"
#include "config/DeviceSettings.h"
#include "config/FileError.h"
#include "config/FilePair.h"
#include "config/TemporaryNames.h"
#include "core/ApplicationRules.h"
#include "core/DesignedWindow.h"
#include "core/TForm1Handlers.h"
#include "web/Json.h"

#include <emscripten/emscripten.h>

#include <cctype>
#include <string>
#include <string_view>

using namespace trovix;
using trovix::web::ChoiceJson;
using trovix::web::Quoted;

namespace {

std::string g_answer;

const char* Answer(std::string json)
{
    g_answer = std::move(json);
    return g_answer.c_str();
}

// What the user knows a browser's file error as: the card's state rather than the file system's terms.
std::string_view ReasonOfBrowserError(std::string_view name, std::string_view browserText)
{
    if (name == "NoModificationAllowedError")
        return "the card is write-protected";
    if (name == "QuotaExceededError")
        return "the card is full";
    if (name == "NotFoundError")
        return "the card's folder is gone";
    return browserText.empty() ? name : browserText;
}

} // namespace

extern "C" {

// Both files for the choices given (each a value of its setting) at this moment, one clock reading, and
// that reading's stamp: {"setting": "...", "saved": "...", "stamp": "..."}. `flavour` 0 is "Create configuration file", 1 "Default setting",
// which writes the defaults whatever is given.
EMSCRIPTEN_KEEPALIVE const char* trovix_files(int motion, int frameSize, int frequency, int flavour)
{
    const ConfigFlavour configFlavour = flavour == 1 ? ConfigFlavour::Default : ConfigFlavour::Full;
    const DeviceChoices choices = configFlavour == ConfigFlavour::Default
                                      ? DeviceChoices{}
                                      : DeviceChoices{kMotionChoices.at(motion), kFrameSizeChoices.at(frameSize),
                                                      kFrequencyChoices.at(frequency)};
    const std::string stamp = FormatDateTimeStamp(ReadLocalClock());
    return Answer("{\"setting\":" + Quoted(ComposeDeviceSettingText(choices, stamp, configFlavour))
                  + ",\"saved\":" + Quoted(ComposeSavedChoicesText(choices)) + ",\"stamp\":" + Quoted(stamp) + "}");
}

// The read-back of a Save Config.txt, with the programs' rules, as they restore it at start, and then
// whether setting.txt names the same choices: {"applied": [[setting, value], ...], "retitle": true,
// "error": "..."}. Each text is its first bytes (no more than 4 KiB are looked at); a `settingSize`
// below 0 is no setting.txt, or one not to compare now. "retitle" says that all three lines were
// examined, "error" is the text of the box, full stop and all, or empty.
EMSCRIPTEN_KEEPALIVE const char* trovix_restore(const char* saved, int savedSize, const char* setting, int settingSize)
{
    std::string applied;
    std::string error;
    bool retitle = false;
    const auto readBack = [](const char* bytes, int size) {
        return [&, rest = std::string_view(bytes, static_cast<std::size_t>(size))](const ApplyChoice& apply) mutable {
            ParseSavedChoicesFrom(
                [&](char* buffer, std::size_t capacity) {
                    const std::size_t piece = std::min(capacity, rest.size());
                    rest.copy(buffer, piece);
                    rest.remove_prefix(piece);
                    return piece;
                },
                apply);
        };
    };
    try {
        readBack(saved, savedSize)([&](const Choice& choice) { applied += (applied.empty() ? "" : ",") + ChoiceJson(choice); });
        retitle = true;
        if (settingSize >= 0) {
            if (const auto disagreement = DisagreementBetween(AllThreeChoicesNamedBy(readBack(setting, settingSize)),
                                                              AllThreeChoicesNamedBy(readBack(saved, savedSize))))
                throw ConfigError(*disagreement);
        }
    } catch (const std::exception& e) {
        error = core::ErrorBoxText(e.what());
    }
    return Answer("{\"applied\":[" + applied + "],\"retitle\":" + (retitle ? "true" : "false") + ",\"error\":" + Quoted(error)
                  + "}");
}

// "Cannot open file Save Config.txt.", the box of a Save Config.txt that exists but cannot be read.
EMSCRIPTEN_KEEPALIVE const char* trovix_cannot_open_saved_choices()
{
    try {
        ThrowCannotOpen(kSavedChoicesFileName);
    } catch (const std::exception& e) {
        return Answer(Quoted(core::ErrorBoxText(e.what())));
    }
    return Answer("\"\"");
}

// The box of a failed write, as the programs word it: "Cannot <action> file <name> (<reason>); <outcome>".
// `file` 0 is setting.txt, 1 Save Config.txt; `outcome` 0 "nothing was changed", 1 "setting.txt already
// holds the new settings". The reason is the user's words for the browser's error of that name, where
// one fits, else the browser's own text.
EMSCRIPTEN_KEEPALIVE const char* trovix_write_error(int create, int file, const char* errorName, const char* browserText,
                                                    int outcome)
{
    std::string_view words = ReasonOfBrowserError(errorName, browserText);
    // Without the full stop that the programs leave off the system's words too.
    while (!words.empty() && (words.back() == '.' || words.back() == ' '))
        words.remove_suffix(1);
    try {
        ThrowFileError(create ? "create" : "write", file == 0 ? kDeviceSettingFileName : kSavedChoicesFileName,
                       std::string(words),
                       outcome == 0 ? kNothingWasChanged : kDeviceSettingAlreadyNew);
    } catch (const std::exception& e) {
        return Answer(Quoted(core::ErrorBoxText(e.what())));
    }
    return Answer("\"\"");
}

// A name for a file the page writes before it takes `name`'s place, by the programs' rule, so that
// whatever it leaves behind is a leftover to every program: {"name": "..."}. `random` draws its suffix.
EMSCRIPTEN_KEEPALIVE const char* trovix_temporary_name(const char* name, unsigned random)
{
    return Answer("{\"name\":" + Quoted(TemporaryNameOf(name, random)) + "}");
}

// Whether a file named `candidate` is what an interrupted write of either file leaves, by the programs'
// rule: true or false.
EMSCRIPTEN_KEEPALIVE const char* trovix_is_leftover(const char* candidate)
{
    const bool leftover = IsTemporaryNameOf(candidate, kDeviceSettingFileName) || IsTemporaryNameOf(candidate, kSavedChoicesFileName);
    return Answer(leftover ? "true" : "false");
}

// What the clock box shows now, and how long until the next tick is due, at the next second's start,
// from the one reading: {"text": "...", "wait": milliseconds}.
EMSCRIPTEN_KEEPALIVE const char* trovix_clock()
{
    const ClockInstant now = ReadSystemClock();
    return Answer("{\"text\":" + Quoted(std::string(core::kClockIndent) + FormatDateTimeStamp(LocalClockReadingAt(now)))
                  + ",\"wait\":" + std::to_string(core::MillisecondsToNextSecond(now)) + "}");
}

// The caption of error boxes for a page of this file name, by the programs' title rule.
EMSCRIPTEN_KEEPALIVE const char* trovix_title(const char* fileName)
{
    return Answer(Quoted(core::ApplicationTitleFromExecutable(fileName, [](std::string_view text) {
        std::string lower(text);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower;
    })));
}

} // extern "C"
