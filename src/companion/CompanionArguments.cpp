/*
 * Turns the words of a command line into a CompanionRequest, and holds the usage and help texts
 * that describe them. ParseCompanionArguments first settles whether the line is the window's, then
 * reads it from left to right, looking options up in one table and passing choice words to Give.
 * The first mistake is kept as text in the request instead of being thrown, and Inconsistency
 * judges the options together only when each has read well. GivenChoices keeps a choice that was
 * not given apart from one that was, so that over() can lay the given ones on a folder's own.
 */
#include "companion/CompanionArguments.h"

#include "core/WorkingFolder.h"

#include <algorithm>
#include <array>
#include <cctype>

using namespace trovix;

namespace core {
namespace {

// The sizes are compared first because std::equal reads as many characters of `b` as `a` has. The
// casts matter: std::tolower is undefined for a negative char, which a byte above 127 can be.
bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The choice of `values` that `word` names: its option word or its caption, in any case.
template <typename Value, std::size_t N>
std::optional<Value> ChoiceNamed(std::string_view word, const std::array<Value, N>& values)
{
    for (Value value : values) {
        if (SameIgnoringCase(word, OptionWord(value)) || SameIgnoringCase(word, ChoiceCaption(value)))
            return value;
    }
    return std::nullopt;
}

// The option words as a phrase for an error message: three words read "a, b or c", two read "a or
// b". The last index is tested before the comma is chosen, so " or " comes only before the last
// word.
template <typename Value, std::size_t N>
std::string Alternatives(const std::array<Value, N>& values)
{
    std::string words;
    for (std::size_t i = 0; i < N; ++i)
        words += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(OptionWord(values[i]));
    return words;
}

enum class Option { Write, Show, Default, Motion, Flicker, Size, Null, Help, Version };

// `takesValue` decides both ways: an option without a value refuses "=...", and one with a value
// takes the next argument when there is no "=".
struct OptionName {
    std::string_view name;
    Option option;
    bool takesValue;
};

// IsCompanionCommandLine searches this table as well, so an option added here also makes a command
// line the companion's. It needs its own case in the switch of ParseCompanionArguments, and its
// line in the help.
constexpr std::array kOptions{
    OptionName{"--write", Option::Write, false},     OptionName{"--show", Option::Show, false},
    OptionName{"--default", Option::Default, false}, OptionName{"--motion", Option::Motion, true},
    OptionName{"--flicker", Option::Flicker, true},  OptionName{"--size", Option::Size, true},
    OptionName{"--null", Option::Null, false},       OptionName{"--help", Option::Help, false},
    OptionName{"--version", Option::Version, false},
};

// Names match whole and in their exact case: no shortened form such as "--def" is found. The
// pointer leads into the constant table, so it stays good after the call.
const OptionName* OptionCalled(std::string_view name)
{
    const auto found = std::find_if(kOptions.begin(), kOptions.end(), [&](const OptionName& option) { return option.name == name; });
    return found == kOptions.end() ? nullptr : &*found;
}

// Whether the companion answers this command line: it names one of its options before any "--". Every
// other command line is the window's, which takes a folder and Qt's own options.
bool IsCompanionCommandLine(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        if (EndsTheOptions(argument))
            return false;
        // Cut at the "=", "--size=1080" is looked up as "--size"; without one, find gives npos and
        // the whole argument is kept. One option is enough: "--motion enable" alone does not open
        // the window but is told that '--write' or '--show' is needed.
        if (argument == "-h" || argument == "-z" || OptionCalled(std::string_view(argument).substr(0, argument.find('='))))
            return true;
    }
    return false;
}

// Sets a choice given once; the same option with another value is a mistake to point out.
template <typename Value, std::size_t N>
std::string Give(std::optional<Value>& given, std::string_view option, std::string_view word,
                 const std::array<Value, N>& values)
{
    // An empty result means success, and `given` changes only then.
    const std::optional<Value> value = ChoiceNamed(word, values);
    if (!value)
        return "invalid argument '" + std::string(word) + "' for '" + std::string(option) + "' (" + Alternatives(values) + ")";
    // The values are compared, not the words: "--motion ENABLE --motion=enable" passes, while
    // "--size 1080 --size 1440" is refused.
    if (given && *given != *value)
        return "'" + std::string(option) + "' is given twice, with different values";
    given = value;
    return {};
}

// What is wrong with a request whose options all read well, or empty.
std::string Inconsistency(const CompanionRequest& request, bool write, bool show)
{
    // The tests run in order and the first that fails is the one reported. From the third on,
    // exactly one of `write` and `show` is set, so the test of '--default' against the choices is
    // reached only for '--write'.
    const bool choiceGiven = request.given.motion || request.given.frequency || request.given.frameSize;
    if (write && show)
        return "'--write' and '--show' cannot be given together";
    if (!write && !show)
        return "'--write' or '--show' is needed";
    if (show && (choiceGiven || request.defaults))
        return "'--motion', '--flicker', '--size' and '--default' are options of '--write'";
    if (request.defaults && choiceGiven)
        return "'--default' writes the defaults: it cannot be given with '--motion', '--flicker' or '--size'";
    if (request.folders.empty())
        return "no folder is given (. is the current one)";
    return {};
}

} // namespace

// Sets the one field that matches the kind of choice held and leaves the other two as they were.
void GivenChoices::take(const Choice& choice)
{
    if (const auto* motionChoice = std::get_if<MotionChoice>(&choice))
        motion = *motionChoice;
    else if (const auto* frequencyChoice = std::get_if<FrequencyChoice>(&choice))
        frequency = *frequencyChoice;
    else if (const auto* frameSizeChoice = std::get_if<FrameSizeChoice>(&choice))
        frameSize = *frameSizeChoice;
}

// `choices` is a copy, so the caller's own stay as they are. With only the frame size given as
// 1080, enable, 50 and 2160 become enable, 50 and 1080.
DeviceChoices GivenChoices::over(DeviceChoices choices) const
{
    if (motion)
        choices.motion = *motion;
    if (frequency)
        choices.frequency = *frequency;
    if (frameSize)
        choices.frameSize = *frameSize;
    return choices;
}

std::string_view OptionWord(MotionChoice motion)
{
    return motion == MotionChoice::Enable ? "enable" : "disable";
}

std::string_view OptionWord(FrequencyChoice frequency)
{
    return frequency == FrequencyChoice::Hz50 ? "50" : "60";
}

std::string_view OptionWord(FrameSizeChoice frameSize)
{
    switch (frameSize) {
    case FrameSizeChoice::P2160: return "2160";
    case FrameSizeChoice::P1440: return "1440";
    case FrameSizeChoice::P1080: return "1080";
    }
    // Reached only by a value outside the three enumerators; the switch has no default, which lets
    // a compiler warn when a new one is not handled.
    return "2160";
}

CompanionRequest ParseCompanionArguments(const std::vector<std::string>& arguments, bool programHasAWindow)
{
    CompanionRequest request;
    // A program without a window skips this test, so even an empty command line is parsed there
    // and ends as the mistake that '--write' or '--show' is needed.
    if (programHasAWindow && !IsCompanionCommandLine(arguments))
        return request;

    bool write = false;
    bool show = false;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    std::string error;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After a mistake, only --help and --version are still looked for.
        if (!error.empty()) {
            // "--" still ends the search: "--bogus --help" shows the help, but in "--bogus --
            // --help" the last word would be a folder, so the mistake is reported.
            if (EndsTheOptions(argument))
                break;
            help = help || argument == "--help" || argument == "-h";
            version = version || argument == "--version";
            continue;
        }
        // `optionsEnded` is tested first, so after "--" a folder may be named "-x" or even "--".
        // An empty argument counts as a folder, and is caught before front(), which needs a
        // character.
        if (optionsEnded || argument == "-" || argument.empty() || argument.front() != '-') {
            request.folders.push_back(argument);
            continue;
        }
        if (EndsTheOptions(argument)) {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h") {
            help = true;
            continue;
        }
        if (argument == "-z") {
            request.nulTerminated = true;
            continue;
        }
        // "-" was taken as a folder above, so a second character is there to quote: "-x5" is
        // reported as 'x'. Short options cannot be joined in one argument.
        if (argument.compare(0, 2, "--") != 0) {
            error = "invalid option -- '" + argument.substr(1, 1) + "'";
            continue;
        }
        // Only the first "=" divides, and a value may be empty: "--size=" has one, so the next
        // argument is not taken in its place.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const OptionName* option = OptionCalled(name);
        if (!option) {
            error = "unrecognized option '" + name + "'";
            continue;
        }
        std::optional<std::string> value;
        if (equals != std::string::npos)
            value = argument.substr(equals + 1);
        if (!option->takesValue && value) {
            error = "option '" + name + "' doesn't allow an argument";
            continue;
        }
        // The next argument is the value whatever it looks like: in "--motion --show", "--show" is
        // taken as the word. Advancing `i` keeps it from being read again as an option or a
        // folder.
        if (option->takesValue && !value) {
            if (i + 1 == arguments.size()) {
                error = "option '" + name + "' requires an argument";
                continue;
            }
            value = arguments[++i];
        }
        // The two tests above leave `value` set for exactly the options that take one, so the last
        // three cases may dereference it. Give's empty answer leaves `error` empty and the reading
        // goes on.
        switch (option->option) {
        case Option::Write: write = true; break;
        case Option::Show: show = true; break;
        case Option::Default: request.defaults = true; break;
        case Option::Null: request.nulTerminated = true; break;
        case Option::Help: help = true; break;
        case Option::Version: version = true; break;
        case Option::Motion: error = Give(request.given.motion, name, *value, kMotionChoices); break;
        case Option::Flicker: error = Give(request.given.frequency, name, *value, kFrequencyChoices); break;
        case Option::Size: error = Give(request.given.frameSize, name, *value, kFrameSizeChoices); break;
        }
    }
    // --help and --version answer whatever else is there (Qt's options, a mistake), as GNU programs do.
    if (help)
        request.command = CompanionRequest::Command::Help;
    else if (version)
        request.command = CompanionRequest::Command::Version;
    else {
        // With neither option given this says Show, and with both, Write; either way `error` is
        // filled on the next line, and RunCompanion returns before the command counts.
        request.command = write ? CompanionRequest::Command::Write : CompanionRequest::Command::Show;
        request.error = error.empty() ? Inconsistency(request, write, show) : error;
    }
    return request;
}

// `lead` is printed before the first line only; the others get as many spaces, so the command's
// name stands in one column whatever the lead.
std::string CompanionUsage(std::string_view command, std::string_view lead)
{
    const std::string name(command);
    const std::string indent(lead.size(), ' ');
    return std::string(lead) + name + " --write [--motion enable|disable] [--flicker 50|60] [--size 2160|1440|1080] FOLDER...\n"
           + indent + name + " --write --default FOLDER...\n"
           + indent + name + " --show [-z] FOLDER...\n";
}

// The option words and defaults are spelt out by hand here and in the usage, so a change to
// kOptions or to an OptionWord has to be repeated in both.
std::string CompanionHelp(std::string_view command)
{
    const std::string name(command);
    return "With --write or --show, no window is opened and nothing is read from standard input:\n"
           "\n"
           "  --write            write setting.txt and Save Config.txt into each FOLDER (a memory card,\n"
           "                     say), as \"Create configuration file\" does, each with this computer's\n"
           "                     date and time of that moment\n"
           "  --motion WORD      motion detection: enable or disable\n"
           "  --flicker WORD     the mains frequency of the lighting: 50 or 60 (Hz)\n"
           "  --size WORD        the video frame size: 2160, 1440 or 1080 (P)\n"
           "                     A choice not given is the folder's own, as its Save Config.txt names it,\n"
           "                     else the default (enable, 50, 2160). A folder whose Save Config.txt cannot\n"
           "                     be read, or disagrees with its setting.txt, is written only when all\n"
           "                     three are given. With none given, a folder whose setting.txt is that\n"
           "                     of \"Default setting\" gets that file again.\n"
           "  --default          write the files of \"Default setting\" instead\n"
           "  --show             show what each FOLDER holds: the saved choices, the settings and DateTime\n"
           "                     of setting.txt and its kind (default, create or other), whether the two\n"
           "                     agree, and what an interrupted write left\n"
           "  -z, --null         end each line of standard output with a NUL byte instead of a newline,\n"
           "                     as find -print0 does, so that a script can read any folder's name\n"
           "  -h, --help         show this text and exit\n"
           "  --version          show the version and exit\n"
           "\n"
           "Each file written is named on standard output, one line each, after the FOLDER as given. What\n"
           "fails in a folder is said on standard error, and the other folders are done all the same.\n"
           "Exit status: 0 when every folder was written (or shown with nothing amiss), 1 when some were\n"
           "not or the output could not be written, 2 when the command line is wrong (nothing is written).\n"
           "\n"
           "Examples:\n"
           "  " + name + " --write --motion disable --flicker 60 --size 1080 /media/card1 /media/card2\n"
           "  " + name + " --write /media/card1    (a fresh clock, with the card's own settings)\n"
           "  " + name + " --show /media/card1\n";
}

} // namespace core
