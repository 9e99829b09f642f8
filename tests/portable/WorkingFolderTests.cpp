// The folder named on the command line: entered, or the error to show.

#include "TemporaryFolder.h"

#include "core/WorkingFolder.h"

#include <doctest.h>

#include <filesystem>

using portabletest::TemporaryFolder;
namespace fs = std::filesystem;

TEST_CASE("the command line names the folder to work in, or nothing")
{
    struct Row {
        const char* why;
        std::vector<std::string> arguments;
        std::string error;   // empty: none
        const char* entered; // the folder worked in, relative to where the program started
    };
    // The messages that end in "(" go on with the system's reason, which varies, so only their
    // beginning is given. Wherever an error is expected, the folder stays "."; with two folders,
    // not even the first is entered.
    const Row rows[] = {
        {"no argument: the current folder", {}, "", "."},
        {"a folder", {"card"}, "", "card"},
        {"a folder given by a path", {"card/DCIM"}, "", "card/DCIM"},
        {"a folder whose name starts with -, after --", {"--", "-card"}, "", "-card"},
        {"an option that is not ours", {"-card"}, "Unknown option -card", "."},
        {"two folders", {"card", "card/DCIM"}, "Only one folder can be given", "."},
        {"a file is not a folder", {"card/setting.txt"}, "Cannot open folder card/setting.txt (", "."},
        {"a folder that does not exist", {"no card"}, "Cannot open folder no card (", "."},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        // The call under test changes the current folder of the whole process; this object's
        // destructor puts it back before the next row.
        const TemporaryFolder folder;
        fs::create_directories("card/DCIM");
        // This folder exists, so "-card" without "--" is refused for its dash and not because
        // nothing is there.
        fs::create_directory("-card");
        portabletest::WriteFile("card/setting.txt", "");

        const std::string error = core::EnterFolderFromArguments(row.arguments);

        // An empty expected text matches any error here, so the next check is needed to catch an
        // error where none is expected.
        CHECK(error.substr(0, row.error.size()) == row.error);
        CHECK(error.empty() == row.error.empty());
        CHECK(fs::equivalent(fs::current_path(), folder.path() / row.entered));
    }
}
