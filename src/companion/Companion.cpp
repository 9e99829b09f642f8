#include "companion/Companion.h"

#include "config/ConfigFiles.h"
#include "core/ApplicationRules.h"
#include "companion/CompanionShow.h"
#include "companion/CompanionWrite.h"

using namespace trovix;

namespace core {

int RunCompanion(const CompanionRequest& request, std::string_view command, std::ostream& out, std::ostream& err,
                 const std::function<ClockInstant()>& clock)
{
    if (!request.error.empty()) {
        err << command << ": " << request.error << '\n'
            << CompanionUsage(command) << "Try '" << command << " --help' for more information.\n";
        err.flush();
        return kCommandLineWrong;
    }
    int status = kEveryFolderDone;
    StartingFolder start;
    for (const std::string& folder : request.folders) {
        try {
            start.enter(folder);
            if (request.command == CompanionRequest::Command::Write) {
                WriteCard(request, clock);
                for (const char* name : {kDeviceSettingFileName, kSavedChoicesFileName})
                    out << PathInWorkingFolder(name) << '\n';
            } else {
                const CardContents card = ShowCard();
                for (const std::string& line : card.lines)
                    out << folder << ": " << line << '\n';
                for (const std::string& problem : card.problems)
                    err << command << ": " << folder << ": " << ErrorBoxText(problem) << '\n';
                if (!card.problems.empty())
                    status = kSomeFolderFailed;
            }
        } catch (const ConfigError& error) {
            err << command << ": " << folder << ": " << ErrorBoxText(error.what()) << '\n';
            status = kSomeFolderFailed;
        }
        // Each folder's lines as soon as it is done, for whoever watches many cards being written.
        out.flush();
        err.flush();
    }
    return status;
}

} // namespace core
