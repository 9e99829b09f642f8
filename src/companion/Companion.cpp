/*
 * Answers a command line without opening a window. AnswerCommandLine has the arguments parsed into
 * a request, prints the help or the version itself, returns no status where the window should
 * open, and hands the rest to RunCompanion. That works through the folders in the order given,
 * writing or showing each, and keeps one status for the whole run. The output is asked last
 * whether it failed, so that lost lines still change the exit status.
 */
#include "companion/Companion.h"

#include "companion/CompanionShow.h"
#include "companion/CompanionWrite.h"
#include "config/ConfigFiles.h"
#include "config/StartingFolder.h"
#include "core/ApplicationRules.h"

using namespace trovix;

namespace core {
namespace {

// Exit 0 turned into a failure where some output could not be written.
int StatusAfterOutput(int status, const CompanionOutput& output)
{
    // Only success is replaced: a status of 1 or 2 already tells of a failure and keeps its
    // meaning.
    return status == kEveryFolderDone && output.failed() ? kSomeFolderFailed : status;
}

std::string Help(std::string_view command, bool hasAWindow)
{
    if (!hasAWindow)
        return CompanionUsage(command) + "\n" + CompanionHelp(command) + "\n"
               + "The window, with the same choices and the same files: Project1.exe.\n";
    const std::string name(command);
    // The seven spaces are as wide as "Usage: ", so the companion's usage lines stand under the
    // first command.
    return "Usage: " + name + " [FOLDER]\n" + CompanionUsage(command, "       ") + "\n"
           + "Opens the set-up window of the VKX-305Q Trovix video recorder: motion detection, the\n"
             "mains frequency of the lighting, and the video frame size. \"Create configuration file\"\n"
             "writes setting.txt (the settings and this computer's date and time, for the recorder)\n"
             "and Save Config.txt (the choices, restored at the next start) into FOLDER, or the\n"
             "current folder, then closes; \"Default setting\" does the same with the defaults;\n"
             "\"Exit\" writes nothing. Each file written is named on standard output.\n"
             "\n"
           + CompanionHelp(command) + "\n" + "The files' formats are in the manual: man " + name + "\n";
}

// `name` in `folder`, spelt as the folder was given (not as the system names the folder it leads to,
// a link's target, say), so that a script can match each line to the folder it gave.
std::string PathInFolderAsGiven(const std::string& folder, const char* name)
{
#ifdef _WIN32
    // A folder ending in a colon, such as "D:", takes no separator: "D:\" would mean the drive's
    // root, not its current folder.
    const bool ended = folder.empty() || folder.back() == '\\' || folder.back() == '/' || folder.back() == ':';
    // The folder's own separator, where it was given with slashes only.
    const char kSeparator = folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos ? '/' : '\\';
#else
    // An empty folder gives the bare name, and a closing slash is not doubled: "/media/card1" and
    // "/media/card1/" lead to the same line.
    const bool ended = folder.empty() || folder.back() == '/';
    constexpr char kSeparator = '/';
#endif
    return ended ? folder + name : folder + kSeparator + name;
}

} // namespace

int RunCompanion(const CompanionRequest& request, CompanionOutput& output, const std::function<ClockInstant()>& clock)
{
    const std::string& command = output.command();
    if (!request.error.empty()) {
        output.complain(request.error);
        output.complainText(CompanionUsage(command) + "Try '" + command + " --help' for more information.\n");
        return kCommandLineWrong;
    }
    if (request.nulTerminated)
        output.endRecordsWith('\0');
    int status = kEveryFolderDone;
    StartingFolder start;
    for (const std::string& folder : request.folders) {
        try {
            start.enter(folder);
            if (request.command == CompanionRequest::Command::Write) {
                // The names are said only once WriteCard has returned; if it throws a ConfigError,
                // neither file is named.
                WriteCard(request, clock);
                for (const char* name : {kDeviceSettingFileName, kSavedChoicesFileName})
                    output.say(PathInFolderAsGiven(folder, name));
            } else {
                const CardContents card = ShowCard();
                for (const std::string& line : card.lines)
                    output.say(folder + ": " + line);
                // A card with problems still has its lines shown first; the problems fail the run
                // without stopping it.
                for (const std::string& problem : card.problems)
                    output.complain(folder + ": " + ErrorBoxText(problem));
                if (!card.problems.empty())
                    status = kSomeFolderFailed;
            }
        } catch (const ConfigError& error) {
            // Only a ConfigError is confined to its folder; another kind of exception ends the
            // loop and leaves the function.
            output.complain(folder + ": " + ErrorBoxText(error.what()));
            status = kSomeFolderFailed;
        }
    }
    return StatusAfterOutput(status, output);
}

std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments, bool hasAWindow, CompanionOutput& output,
                                     const std::function<ClockInstant()>& clock)
{
    const CompanionRequest request = ParseCompanionArguments(arguments, hasAWindow);
    switch (request.command) {
    case CompanionRequest::Command::Window: // only where the program has a window
        return std::nullopt;
    case CompanionRequest::Command::Help:
        output.sayText(Help(output.command(), hasAWindow));
        return StatusAfterOutput(kEveryFolderDone, output);
    case CompanionRequest::Command::Version:
        output.say(output.command() + " " + TROVIX_VERSION);
        return StatusAfterOutput(kEveryFolderDone, output);
    case CompanionRequest::Command::Write:
    // A wrong command line comes this way too, with its mistake in request.error, which
    // RunCompanion reads before it touches a folder.
    case CompanionRequest::Command::Show:
        break;
    }
    return RunCompanion(request, output, clock);
}

} // namespace core
