// What the page asks of the core, compiled to WebAssembly: what the window shows of a folder, whether a
// command writes or first shows what the folder holds, a write's steps one by one (the core's plan of it,
// config/WritePlan.h, with the bytes of both files) and its outcome, the clock box's text, and the words
// of an error box (the designed window it is given when it is built: DesignJson.h). The page's script
// only draws, listens and runs these steps over the browser's folder; it composes no byte and decides
// none of this. Every answer is JSON, valid until the next call.

#include "config/ConfigFiles.h"
#include "config/DeviceSettings.h"
#include "config/FileError.h"
#include "config/FilePair.h"
#include "config/TemporaryNames.h"
#include "config/WritePlan.h"
#include "core/ApplicationRules.h"
#include "core/DesignedWindow.h"
#include "core/ClockTicks.h"
#include "core/WindowDecisions.h"
#include "web/Json.h"
#include "web/PageCodes.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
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

// The browser's error in the user's words, without the full stop that the programs leave off the
// system's words too.
std::string BrowserReason(std::string_view name, std::string_view browserText)
{
    std::string_view words = ReasonOfBrowserError(name, browserText);
    while (!words.empty() && (words.back() == '.' || words.back() == ' '))
        words.remove_suffix(1);
    return std::string(words);
}

// What the window shows of the folder it reads from, and what the page's commands decide, as the
// programs' handlers do (core/WindowDecisions.h): the folder's reading the window shows is kept here.
core::FolderReading g_shown;
// One command per window, however fast the presses come and however long the browser keeps one waiting.
core::OneCommandAtATime g_commands;

// The write under way, as the core's plan (config/WritePlan.h) that the page walks over the card's
// folder, and what it was asked to write: none between writes.
struct PageWrite {
    WritePlan plan;
    bool shownFolder = false;
    DeviceChoices choices;
    ConfigFlavour flavour = ConfigFlavour::Full;
    std::string stamp;
};
std::optional<PageWrite> g_write;

const char* TrueOrFalse(bool yes)
{
    return yes ? "true" : "false";
}

// A text of the page's as one of the two files: its first bytes (no more than 4 KiB are looked at), or
// a `size` of kNoFile or kUnreadable (PageCodes.h).
core::ReadBack ReadBackOf(const char* bytes, int size, const char* name)
{
    return [=](const ApplyChoice& apply) {
        if (size == web::kNoFile)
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
    const core::ReadBack deviceSetting =
        ReadBackOf(setting, settingSize == web::kNotToCompare ? web::kNoFile : settingSize, kDeviceSettingFileName);
    return core::ReadingOf(ReadBackOf(saved, savedSize, kSavedChoicesFileName), comparePair ? &deviceSetting : nullptr);
}

DeviceChoices ChoicesOf(ConfigFlavour flavour, int motion, int frameSize, int frequency)
{
    if (flavour == ConfigFlavour::Default)
        return {};
    return {kMotionChoices.at(motion), kFrameSizeChoices.at(frameSize), kFrequencyChoices.at(frequency)};
}

// The step of the write that the page runs now, as JSON: {"step": "lock"}, {"step": "read"} (both
// files' first bytes, for trovix_write_read), {"step": "clear"} (what interrupted writes left),
// {"step": "prepare", "name": "...", "bytes": pointer, "size": n} (the file's bytes in the core's memory,
// valid until the next report), {"step": "put", "name": "..."}, {"step": "discard", "name": "..."}; or,
// at the end, {"step": "done", "written": true, "stamp": "..."} or {"step": "done", "box": "..."}. Steps
// the browser has nothing to do for are taken here: finishing another program's interrupted write is
// left to the programs, and the browser syncs what it closes itself.
const char* NextStep()
{
    WritePlan& plan = g_write->plan;
    for (;;) {
        const WriteStep& step = plan.next();
        switch (step.kind) {
        case WriteStepKind::Lock: return Answer("{\"step\":\"lock\"}");
        case WriteStepKind::Decide: return Answer("{\"step\":\"read\"}");
        case WriteStepKind::ClearLeftovers: return Answer("{\"step\":\"clear\"}");
        case WriteStepKind::Prepare:
            return Answer("{\"step\":\"prepare\",\"name\":" + Quoted(step.name) + ",\"bytes\":"
                          + std::to_string(reinterpret_cast<std::uintptr_t>(step.text.data())) + ",\"size\":"
                          + std::to_string(step.text.size()) + "}");
        case WriteStepKind::PutInPlace: return Answer("{\"step\":\"put\",\"name\":" + Quoted(step.name) + "}");
        case WriteStepKind::Discard: return Answer("{\"step\":\"discard\",\"name\":" + Quoted(step.name) + "}");
        case WriteStepKind::FinishInterrupted:
        case WriteStepKind::SyncFolder:
            plan.report({});
            continue;
        case WriteStepKind::Done: {
            const bool written = plan.wrote();
            const std::string box = plan.failure().empty() ? std::string() : core::ErrorBoxText(plan.failure());
            const std::string stamp = g_write->stamp;
            g_write.reset();
            return Answer(written ? "{\"step\":\"done\",\"written\":true,\"stamp\":" + Quoted(stamp) + "}"
                                  : "{\"step\":\"done\",\"written\":false,\"box\":" + Quoted(box) + "}");
        }
        }
    }
}

} // namespace

extern "C" {

// Both files for the choices given (each a value of its setting) at this moment, one clock reading, and
// that reading's stamp, for downloads: {"checked": [...], "setting": "...", "saved": "...", "stamp":
// "..."}, "checked" the choices written. `flavour` is one of the design's "flavours" ("Default setting"
// writes the defaults whatever is given).
EMSCRIPTEN_KEEPALIVE const char* trovix_files(int motion, int frameSize, int frequency, int flavour)
{
    const ConfigFlavour configFlavour = static_cast<ConfigFlavour>(flavour);
    const DeviceChoices choices = ChoicesOf(configFlavour, motion, frameSize, frequency);
    const std::string stamp = FormatDateTimeStamp(ReadLocalClock());
    core::ShownWindow written;
    written.checked = choices;
    return Answer("{" + ShownJson(written, {}) + ",\"setting\":" + Quoted(ComposeDeviceSettingText(choices, stamp, configFlavour))
                  + ",\"saved\":" + Quoted(ComposeSavedChoicesText(choices)) + ",\"stamp\":" + Quoted(stamp) + "}");
}

// A folder read as a start reads it, now the one the window shows: {"checked": [...], "caption": "...",
// "box": "...", "found": true}, "found" saying whether it has a Save Config.txt. `settingSize`
// kNotToCompare is a setting.txt not to compare now (another tab writes the pair).
EMSCRIPTEN_KEEPALIVE const char* trovix_show_folder(const char* saved, int savedSize, const char* setting, int settingSize)
{
    g_shown = ReadingOfBytes(saved, savedSize, setting, settingSize, settingSize != web::kNotToCompare);
    const core::ShownWindow shown = core::WhatTheWindowShows(g_shown);
    return Answer("{" + ShownJson(shown, shown.box) + ",\"found\":" + (g_shown.foundSavedChoices() ? "true" : "false") + "}");
}

// A command's write of both files into a folder (`shownFolder` whether the window shows it, rather than
// a card picked now), with the choices checked (each a value of its setting) in the design's flavour
// given: its first step (see NextStep). The page runs each step and reports it (trovix_write_reports,
// trovix_write_read) until the last.
EMSCRIPTEN_KEEPALIVE const char* trovix_write_begins(int shownFolder, int motion, int frameSize, int frequency, int flavour)
{
    g_write.emplace();
    g_write->shownFolder = shownFolder != 0;
    g_write->flavour = static_cast<ConfigFlavour>(flavour);
    g_write->choices = ChoicesOf(g_write->flavour, motion, frameSize, frequency);
    return NextStep();
}

// The result of the step the page ran: `failed` 0 where it succeeded; else the browser's error (its name
// and its text), `opened` whether the file was open for writing by then. The next step.
EMSCRIPTEN_KEEPALIVE const char* trovix_write_reports(int failed, const char* errorName, const char* browserText, int opened)
{
    WriteStepResult result;
    if (failed) {
        const bool create = g_write->plan.next().kind == WriteStepKind::Prepare && !opened;
        result.error = FileErrorText(create ? "create" : "write", g_write->plan.next().name, BrowserReason(errorName, browserText));
    }
    g_write->plan.report(result);
    return NextStep();
}

// The folder as read under the page's writing lock (the "read" step): whether the command writes, or
// first shows what the folder holds, the core decides. Where it writes: {"checked": [...], "stamp":
// "..."} with the next step; else the folder is shown instead and the write ends: {"step": "done",
// "written": false, "shown": {"checked", "caption", "box"}}.
EMSCRIPTEN_KEEPALIVE const char* trovix_write_read(const char* saved, int savedSize, const char* setting, int settingSize)
{
    core::FolderReading now = ReadingOfBytes(saved, savedSize, setting, settingSize, true);
    const core::CommandDecision decision =
        core::DecideCommand(g_write->shownFolder ? std::optional(g_shown) : std::nullopt, now, g_write->choices);
    g_shown = std::move(now);
    if (!decision.writes) {
        g_write.reset();
        return Answer("{\"step\":\"done\",\"written\":false,\"shown\":{"
                      + ShownJson(core::WhatTheWindowShows(g_shown), decision.box) + "}}");
    }
    WriteStepResult result;
    result.files = FilesToWrite{g_write->choices, g_write->flavour};
    const std::string stamp = result.stamp = g_write->stamp = FormatDateTimeStamp(ReadLocalClock());
    g_write->plan.report(result);
    core::ShownWindow written;
    written.checked = g_write->choices;
    const std::string shown = ShownJson(written, {});
    const std::string next = NextStep();
    return Answer("{" + shown + ",\"stamp\":" + Quoted(stamp) + ",\"next\":" + next + "}");
}

// Whether a write is under way: Exit waits for its outcome.
EMSCRIPTEN_KEEPALIVE const char* trovix_writing()
{
    return TrueOrFalse(g_write.has_value());
}

// The box of a card's folder that could not even be picked, as a write's first failure is worded.
EMSCRIPTEN_KEEPALIVE const char* trovix_picker_error(const char* errorName, const char* browserText)
{
    return Answer(Quoted(core::ErrorBoxText(
        FileErrorText("create", kDeviceSettingFileName, BrowserReason(errorName, browserText), kNothingWasChanged))));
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

// Whether a file named `candidate` is what an interrupted write of either file left and may go before a
// write, by the programs' rule: a temporary file; an old file moved aside only where its name is there
// again (`settingThere`, `savedThere`), as where it is missing the old file is that one, whole. True or
// false.
EMSCRIPTEN_KEEPALIVE const char* trovix_is_leftover(const char* candidate, int settingThere, int savedThere)
{
    const auto leftoverOf = [&](const char* name, int there) {
        return IsTemporaryNameOf(candidate, name) || (there && IsMovedAsideNameOf(candidate, name));
    };
    return TrueOrFalse(leftoverOf(kDeviceSettingFileName, settingThere) || leftoverOf(kSavedChoicesFileName, savedThere));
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
