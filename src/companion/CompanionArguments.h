#pragma once

// The command line of the companion that writes and shows cards without a window (for many cards, and
// for scripts), with getopt's conventions: long options anywhere among the folders, "--motion disable"
// and "--motion=disable" alike, and "--" before a folder whose name starts with "-".

#include "config/DeviceSettings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The choices given on the command line; a choice not given is the folder's own.
struct GivenChoices {
    std::optional<trovix::MotionChoice> motion;
    std::optional<trovix::FrequencyChoice> frequency;
    std::optional<trovix::FrameSizeChoice> frameSize;

    bool all() const { return motion && frequency && frameSize; }
    // Gives `choice`, in place of one given before of its kind.
    void take(const trovix::Choice& choice);
    // `choices` with each given choice in place of its own.
    trovix::DeviceChoices over(trovix::DeviceChoices choices) const;
};

struct CompanionRequest {
    enum class Command {
        Window,  // none of the companion's options: the window's own command line
        Write,   // --write: both files in each folder
        Show,    // --show: what each folder holds
        Help,    // --help or -h
        Version, // --version
    };
    Command command = Command::Window;
    bool defaults = false; // --default: the files of "Default setting"
    bool nulTerminated = false; // -z or --null: each record of standard output ends with NUL, not a newline
    GivenChoices given;
    std::vector<std::string> folders;
    std::string error; // what is wrong with the command line, or empty
};

// Reads the arguments after the program's name. Where the program has a window, a command line without
// --write, --show, their options, --help or --version is the window's (Command::Window, its arguments
// left unread).
CompanionRequest ParseCompanionArguments(const std::vector<std::string>& arguments, bool programHasAWindow = true);

// The option words as the command line takes them and --show prints them: "enable", "60", "1080".
std::string_view OptionWord(trovix::MotionChoice motion);
std::string_view OptionWord(trovix::FrequencyChoice frequency);
std::string_view OptionWord(trovix::FrameSizeChoice frameSize);

// The lines of usage for `command` (the name it was started by), the first after `lead` and the others
// indented as far; and the help that follows them.
std::string CompanionUsage(std::string_view command, std::string_view lead = "Usage: ");
std::string CompanionHelp(std::string_view command);

} // namespace core
