#include "companion/CompanionShow.h"

#include "config/ConfigFiles.h"
#include "config/FilePair.h"
#include "config/PreparedFile.h"
#include "config/WritingLock.h"
#include "companion/CompanionArguments.h"

#include <optional>

using namespace trovix;

namespace core {
namespace {

template <typename Value>
std::string Word(const std::optional<Value>& value)
{
    return value ? std::string(OptionWord(*value)) : "-";
}

// What one of the two files holds.
struct FileRead {
    bool present = false;
    GivenChoices named;  // the choices its lines name
    std::string rest;    // what its line shows after them
    std::string problem; // why it could not be read to its end, or empty

    // Its three choices, where it is there, was read to its end and names all three.
    std::optional<DeviceChoices> allThree() const
    {
        if (!present || !problem.empty() || !named.all())
            return std::nullopt;
        return named.over({});
    }

    std::string line(const char* name) const
    {
        if (!present)
            return std::string(name) + ": absent";
        return std::string(name) + ": motion=" + Word(named.motion) + " flicker=" + Word(named.frequency)
               + " size=" + Word(named.frameSize) + rest;
    }
};

// `read` hands each choice the file names to the apply it is given, and returns the rest of its line,
// or none where the file is absent.
template <typename Read>
FileRead ReadOne(Read read)
{
    FileRead file;
    try {
        const std::optional<std::string> rest = read([&](const Choice& choice) { file.named.take(choice); });
        file.present = rest.has_value();
        file.rest = rest.value_or(std::string());
    } catch (const ConfigError& error) {
        file.present = true;
        file.problem = error.what();
    }
    return file;
}

// Which command's setting.txt a folder has, in one word: "default" (Default setting), "create" (Create
// configuration file), or "other" (neither's).
std::string KindWord(const std::optional<ConfigFlavour>& kind)
{
    if (!kind)
        return "other";
    return *kind == ConfigFlavour::Default ? "default" : "create";
}

} // namespace

CardContents ShowCard()
{
    // Read between another copy's writes, where one is under way.
    const WritingLock lock;
    const FileRead saved = ReadOne([](const ApplyChoice& apply) -> std::optional<std::string> {
        if (!ParseSavedChoices(apply))
            return std::nullopt;
        return std::string();
    });
    std::optional<ConfigFlavour> settingKind;
    FileRead setting = ReadOne([&](const ApplyChoice& apply) -> std::optional<std::string> {
        const std::optional<std::string> text = ReadDeviceSettingText();
        if (!text)
            return std::nullopt;
        settingKind = FlavourOfDeviceSettingText(*text);
        std::size_t offset = 0;
        const std::string stamp = ParseDeviceSettingFrom(
            [&](char* buffer, std::size_t capacity) {
                const std::size_t size = text->copy(buffer, capacity, offset);
                offset += size;
                return size;
            },
            apply);
        return " DateTime=" + (stamp.empty() ? std::string("-") : stamp);
    });
    if (!setting.problem.empty())
        setting.rest = " DateTime=-"; // a text that ends before its third line has no stamp
    const std::optional<std::string> disagreement = DisagreementBetween(setting.allThree(), saved.allThree());

    CardContents card;
    card.lines.push_back(saved.line(kSavedChoicesFileName));
    card.lines.push_back(setting.line(kDeviceSettingFileName));
    if (setting.present)
        card.lines.push_back(std::string("kind: ") + KindWord(settingKind));
    card.lines.push_back(std::string("pair: ")
                         + (disagreement ? "disagree" : saved.allThree() && setting.allThree() ? "agree" : "incomplete"));
    for (const char* name : {kDeviceSettingFileName, kSavedChoicesFileName}) {
        for (const std::string& leftover : LeftoversOf(name))
            card.lines.push_back("leftover: " + leftover);
    }
    if (!saved.problem.empty())
        card.problems.push_back(std::string(kSavedChoicesFileName) + ": " + saved.problem);
    if (!setting.problem.empty())
        card.problems.push_back(std::string(kDeviceSettingFileName) + ": " + setting.problem);
    if (disagreement)
        card.problems.push_back(*disagreement);
    return card;
}

} // namespace core
