// What the page asks of the core, compiled to WebAssembly: what the window shows of a folder, whether a
// command writes or first shows what the folder holds, the bytes of both files at the moment of writing,
// the clock box's text, and the words of an error box (the designed window it is given when it is
// built: DesignJson.h). The page's script only draws, listens and moves these bytes; it composes none of
// them and decides none of this. Every answer is JSON, valid until the next call.

#include "config/ConfigFiles.h"
#include "config/DeviceSettings.h"
#include "config/FileError.h"
#include "config/FilePair.h"
#include "config/TemporaryNames.h"
#include "core/ApplicationRules.h"
#include "core/DesignedWindow.h"
#include "core/ClockTicks.h"
#include "core/WindowDecisions.h"
#include "web/Json.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <optional>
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

// What the window shows of the folder it reads from, and what the page's commands decide, as the
// programs' handlers do (core/WindowDecisions.h): the folder's reading the window shows is kept here.
core::FolderReading g_shown;
// One command per window, however fast the presses come and however long the browser keeps one waiting.
core::OneCommandAtATime g_commands;

const char* TrueOrFalse(bool yes)
{
    return yes ? "true" : "false";
}

// A text of the page's as one of the two files: its first bytes (no more than 4 KiB are looked at), a
// `size` of -1 for no such file, -2 for one the browser could not read.
core::ReadBack ReadBackOf(const char* bytes, int size, const char* name)
{
    return [=](const ApplyChoice& apply) {
        if (size == -1)
            return false;
        if (size < 0)
            ThrowCannotOpen(name);
        std::string_view rest(bytes, static_cast<std::size_t>(size));
        ParseSavedChoicesFrom(
            [&](char* buffer, std::size_t capacity) {
                const std::size_t piece = std::min(capacity, rest.size());
                rest.copy(buffer, piece);
                rest.remove_prefix(piece);
                return piece;
            },
            apply);
        return true;
    };
}

// The choices checked, as [[setting, value], ...], the caption and the box, full stop and all.
std::string ShownJson(const core::ShownWindow& shown, const std::string& box)
{
    const DeviceChoices& c = shown.checked;
    return "\"checked\":[" + ChoiceJson(c.motion) + "," + ChoiceJson(c.frameSize) + "," + ChoiceJson(c.frequency)
           + "],\"caption\":" + Quoted(shown.caption) + ",\"box\":" + Quoted(box.empty() ? box : core::ErrorBoxText(box));
}

core::FolderReading ReadingOfBytes(const char* saved, int savedSize, const char* setting, int settingSize, bool comparePair)
{
    const core::ReadBack deviceSetting = ReadBackOf(setting, settingSize < -1 ? -1 : settingSize, kDeviceSettingFileName);
    return core::ReadingOf(ReadBackOf(saved, savedSize, kSavedChoicesFileName), comparePair ? &deviceSetting : nullptr);
}

} // namespace

extern "C" {

// Both files for the choices given (each a value of its setting) at this moment, one clock reading, and
// that reading's stamp, for downloads: {"checked": [...], "setting": "...", "saved": "...", "stamp":
// "..."}, "checked" the choices written. `flavour` 0 is "Create configuration file", 1 "Default setting",
// which writes the defaults whatever is given.
EMSCRIPTEN_KEEPALIVE const char* trovix_files(int motion, int frameSize, int frequency, int flavour)
{
    const ConfigFlavour configFlavour = flavour == 1 ? ConfigFlavour::Default : ConfigFlavour::Full;
    const DeviceChoices choices = configFlavour == ConfigFlavour::Default
                                      ? DeviceChoices{}
                                      : DeviceChoices{kMotionChoices.at(motion), kFrameSizeChoices.at(frameSize),
                                                      kFrequencyChoices.at(frequency)};
    const std::string stamp = FormatDateTimeStamp(ReadLocalClock());
    core::ShownWindow written;
    written.checked = choices;
    return Answer("{" + ShownJson(written, {}) + ",\"setting\":" + Quoted(ComposeDeviceSettingText(choices, stamp, configFlavour))
                  + ",\"saved\":" + Quoted(ComposeSavedChoicesText(choices)) + ",\"stamp\":" + Quoted(stamp) + "}");
}

// A folder read as a start reads it, now the one the window shows: {"checked": [...], "caption": "...",
// "box": "...", "found": true}, "found" saying whether it has a Save Config.txt. `settingSize` below -1
// is a setting.txt not to compare now (another tab writes the pair).
EMSCRIPTEN_KEEPALIVE const char* trovix_show_folder(const char* saved, int savedSize, const char* setting, int settingSize)
{
    g_shown = ReadingOfBytes(saved, savedSize, setting, settingSize, settingSize >= -1);
    const core::ShownWindow shown = core::WhatTheWindowShows(g_shown);
    return Answer("{" + ShownJson(shown, shown.box) + ",\"found\":" + (g_shown.foundSavedChoices() ? "true" : "false") + "}");
}

// What a command does with the folder as read under the page's writing lock (`shownFolder` whether
// the window shows this folder, rather than a card picked now): {"writes": true, "checked": [...],
// "setting": "...", "saved": "...", "stamp": "..."}, both files of one clock reading; or {"writes":
// false, "checked", "caption", "box"}, the folder now shown instead. The choices are those checked
// (each a value of its setting); `flavour` 1, "Default setting", writes the defaults.
EMSCRIPTEN_KEEPALIVE const char* trovix_command(const char* saved, int savedSize, const char* setting, int settingSize,
                                                int shownFolder, int motion, int frameSize, int frequency, int flavour)
{
    const ConfigFlavour configFlavour = flavour == 1 ? ConfigFlavour::Default : ConfigFlavour::Full;
    const DeviceChoices choices = configFlavour == ConfigFlavour::Default
                                      ? DeviceChoices{}
                                      : DeviceChoices{kMotionChoices.at(motion), kFrameSizeChoices.at(frameSize),
                                                      kFrequencyChoices.at(frequency)};
    core::FolderReading now = ReadingOfBytes(saved, savedSize, setting, settingSize, true);
    const core::CommandDecision decision =
        core::DecideCommand(shownFolder ? std::optional(g_shown) : std::nullopt, now, choices);
    g_shown = std::move(now);
    if (!decision.writes)
        return Answer("{\"writes\":false," + ShownJson(core::WhatTheWindowShows(g_shown), decision.box) + "}");
    const std::string stamp = FormatDateTimeStamp(ReadLocalClock());
    core::ShownWindow written;
    written.checked = choices;
    return Answer("{\"writes\":true," + ShownJson(written, {}) + ",\"setting\":"
                  + Quoted(ComposeDeviceSettingText(choices, stamp, configFlavour)) + ",\"saved\":"
                  + Quoted(ComposeSavedChoicesText(choices)) + ",\"stamp\":" + Quoted(stamp) + "}");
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

// Whether a command may run now (true), or another is under way or the window is closing (false); it
// is under way until trovix_command_ends.
EMSCRIPTEN_KEEPALIVE const char* trovix_command_begins()
{
    return TrueOrFalse(g_commands.begin());
}

EMSCRIPTEN_KEEPALIVE const char* trovix_command_ends()
{
    g_commands.end();
    return "null";
}

// The window closes (Exit, or both files written), or is back for a new press (after downloads);
// whether it is closing.
EMSCRIPTEN_KEEPALIVE const char* trovix_window_closes()
{
    g_commands.close();
    return "null";
}

EMSCRIPTEN_KEEPALIVE const char* trovix_window_reopens()
{
    g_commands.reopen();
    return "null";
}

EMSCRIPTEN_KEEPALIVE const char* trovix_window_closing()
{
    return TrueOrFalse(g_commands.closing());
}

// Whether a file named `candidate` is what an interrupted write of either file leaves, by the programs'
// rule: true or false.
EMSCRIPTEN_KEEPALIVE const char* trovix_is_leftover(const char* candidate)
{
    const bool leftover = IsLeftoverNameOf(candidate, kDeviceSettingFileName) || IsLeftoverNameOf(candidate, kSavedChoicesFileName);
    return TrueOrFalse(leftover);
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
