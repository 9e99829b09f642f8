// What the page asks of the core, compiled to WebAssembly: the description of the designed window, the
// bytes of both files at the moment of writing, the read-back of the saved choices, the clock box's
// text, and the words of an error box. The page's script only draws, listens and moves these bytes; it
// composes none of them. Every answer is JSON, valid until the next call.

#include "config/ConfigFiles.h"
#include "config/DeviceSettings.h"
#include "config/FileError.h"
#include "core/ApplicationRules.h"
#include "core/DesignedWindow.h"
#include "core/TForm1Handlers.h"

#include <emscripten/emscripten.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

using namespace trovix;

namespace {

std::string g_answer;

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                quoted += escaped;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

const char* Answer(std::string json)
{
    g_answer = std::move(json);
    return g_answer.c_str();
}

const char* KindName(core::ControlKind kind)
{
    switch (kind) {
    case core::ControlKind::Label: return "label";
    case core::ControlKind::Picture: return "picture";
    case core::ControlKind::PushButton: return "button";
    case core::ControlKind::Edit: return "edit";
    case core::ControlKind::GroupBox: return "group";
    case core::ControlKind::RadioButton: return "radio";
    }
    return "";
}

// As the platform draws a caption: "&&" is one "&", and a lone "&" marks the next letter.
std::string Shown(std::string_view text)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// A choice as the page names it: its setting (0 motion, 1 frame size, 2 frequency) and its value there.
std::string ChoiceJson(const Choice& choice)
{
    const int value = std::visit([](auto v) { return static_cast<int>(v); }, choice);
    return "[" + std::to_string(choice.index()) + "," + std::to_string(value) + "]";
}

std::string ChoicesJson(const DeviceChoices& choices)
{
    return "[" + ChoiceJson(choices.motion) + "," + ChoiceJson(choices.frameSize) + "," + ChoiceJson(choices.frequency)
           + "]";
}

} // namespace

extern "C" {

// The window: caption, client area, colour, font, the picture's size, the clock's interval, the default
// choices, and every control with its place in the client area, font height, shown text, tab order, the
// label that names it and, for a radio button, its choice.
EMSCRIPTEN_KEEPALIVE const char* trovix_design()
{
    std::string json = "{\"caption\":" + Quoted(core::kCaptionAtStart)
                       + ",\"captionAfterRestore\":" + Quoted(core::kCaptionAfterRestore)
                       + ",\"width\":" + std::to_string(core::kClassicClientArea.width)
                       + ",\"height\":" + std::to_string(core::kClassicClientArea.height) + ",\"colour\":[" + std::to_string(core::kWindowColourRed)
                       + "," + std::to_string(core::kWindowColourGreen) + "," + std::to_string(core::kWindowColourBlue)
                       + "],\"font\":" + Quoted(core::kFontFamily) + ",\"fontHeight\":" + std::to_string(core::kWindowFontHeight)
                       + ",\"pictureSize\":" + std::to_string(core::kPictureSize)
                       + ",\"clockIntervalMs\":" + std::to_string(core::kClockIntervalMs)
                       + ",\"clockBeforeFirstTick\":" + Quoted(core::kClockBeforeFirstTick)
                       + ",\"savedChoicesBytesExamined\":" + std::to_string(kSavedChoicesBytesExamined)
                       + ",\"fileNames\":[" + Quoted(kDeviceSettingFileName) + "," + Quoted(kSavedChoicesFileName) + "]"
                       + ",\"defaults\":" + ChoicesJson(DeviceChoices{}) + ",\"controls\":[";
    bool first = true;
    for (const core::DesignedControl& control : core::kDesignedControls) {
        const core::DesignedRect place = core::PlaceInWindow(control);
        const core::DesignedControl* label = core::LabelNaming(control);
        json += std::string(first ? "" : ",") + "{\"name\":" + Quoted(control.name) + ",\"kind\":\"" + KindName(control.kind)
                + "\",\"parent\":" + Quoted(control.parent) + ",\"left\":" + std::to_string(place.left)
                + ",\"top\":" + std::to_string(place.top) + ",\"width\":" + std::to_string(place.width)
                + ",\"height\":" + std::to_string(place.height) + ",\"fontHeight\":" + std::to_string(control.fontHeight)
                + ",\"text\":" + Quoted(Shown(control.text)) + ",\"tabOrder\":" + std::to_string(control.tabOrder)
                + ",\"label\":" + Quoted(label ? label->name : "")
                + ",\"choice\":" + (control.choice ? ChoiceJson(*control.choice) : "null") + "}";
        first = false;
    }
    return Answer(json + "]}");
}

// Both files for the choices given (each a value of its setting) at this moment, one clock reading:
// {"setting": "...", "saved": "..."}. `flavour` 0 is "Create configuration file", 1 "Default setting",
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
                  + ",\"saved\":" + Quoted(ComposeSavedChoicesText(choices)) + "}");
}

// The read-back of a Save Config.txt of `size` bytes at `bytes` (no more than its first 4 KiB are
// looked at), with the programs' rules: {"applied": [[setting, value], ...], "error": "..."}; the error
// is the text of the box, full stop and all, or empty.
EMSCRIPTEN_KEEPALIVE const char* trovix_restore(const char* bytes, int size)
{
    std::string applied;
    std::string error;
    std::string_view rest(bytes, static_cast<std::size_t>(size));
    try {
        ParseSavedChoicesFrom(
            [&](char* buffer, std::size_t capacity) {
                const std::size_t piece = std::min(capacity, rest.size());
                rest.copy(buffer, piece);
                rest.remove_prefix(piece);
                return piece;
            },
            [&](const Choice& choice) { applied += (applied.empty() ? "" : ",") + ChoiceJson(choice); });
    } catch (const std::exception& e) {
        error = core::ErrorBoxText(e.what());
    }
    return Answer("{\"applied\":[" + applied + "],\"error\":" + Quoted(error) + "}");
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
// holds the new settings".
EMSCRIPTEN_KEEPALIVE const char* trovix_write_error(int create, int file, const char* reason, int outcome)
{
    // The browser's words, without the full stop that the programs leave off the system's too.
    std::string_view words = reason;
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

// What the clock box shows now.
EMSCRIPTEN_KEEPALIVE const char* trovix_clock()
{
    return Answer(Quoted(std::string(core::kClockIndent) + FormatDateTimeStamp(ReadLocalClock())));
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
