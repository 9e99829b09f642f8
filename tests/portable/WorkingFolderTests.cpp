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
        // Only the beginning of the message. Two rows stop at the bracket, as the system's own
        // words follow there.
        std::string error;   // empty: none
        const char* entered; // the folder worked in, relative to where the program started
    };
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
        // Made anew for each row, because a row that succeeds changes the current folder; the
        // object's end brings back the former one for the next.
        const TemporaryFolder folder;
        fs::create_directories("card/DCIM");
        fs::create_directory("-card");
        portabletest::WriteFile("card/setting.txt", "");

        const std::string error = core::EnterFolderFromArguments(row.arguments);

        CHECK(error.substr(0, row.error.size()) == row.error);
        // Needed beside the check above, which any message passes when the expected beginning is
        // empty.
        CHECK(error.empty() == row.error.empty());
        // After an error the program must still be where it started, which these rows write as
        // ".".
        CHECK(fs::equivalent(fs::current_path(), folder.path() / row.entered));
    }
}

TEST_CASE("Qt's options are left out of the window's command line, and what is left says an unknown option")
{
    struct Row {
        std::vector<std::string> arguments;
        std::vector<std::string> left;
        const char* unknown;
    };
    // An option that takes a value takes the next word with it, so "--wirte" after "-qwindowtitle"
    // is a title and no typo. A single "-" stays and counts as a folder's name. What does not fit
    // Qt's form stays as well, as "-reverse=1" does, so that the second function can name it.
    const Row rows[] = {
        {{"card"}, {"card"}, ""},
        {{"-platform", "offscreen", "card"}, {"card"}, ""},
        {{"card", "--style", "fusion", "-reverse", "-style=fusion", "--qmljsdebugger=port:1"}, {"card"}, ""},
        {{"-display", ":1", "-name", "n", "-nograb", "card"}, {"card"}, ""},
        // From "--" on, every word is a folder; an option's value is whatever it is.
        {{"--", "-platform", "offscreen"}, {"--", "-platform", "offscreen"}, ""},
        {{"-qwindowtitle", "--wirte", "card"}, {"card"}, ""},
        {{"-", "card"}, {"-", "card"}, ""},
        // Typos, "=" where Qt takes none, an option without its value.
        {{"--wirte", "card"}, {"--wirte", "card"}, "--wirte"},
        {{"-style", "fusion", "-x", "card"}, {"-x", "card"}, "-x"},
        {{"-platform=offscreen", "card"}, {"-platform=offscreen", "card"}, "-platform=offscreen"},
        {{"card", "-platform"}, {"card", "-platform"}, "-platform"},
        {{"-reverse=1", "card"}, {"-reverse=1", "card"}, "-reverse=1"},
        {{"---style", "fusion"}, {"---style", "fusion"}, "---style"},
    };
    for (const Row& row : rows) {
        const std::vector<std::string> left = core::WithoutQtOptions(row.arguments);
        // Takes the first word as the row's label, so a row needs at least one argument.
        CAPTURE(row.arguments.front());
        CHECK(left == row.left);
        // Looks at what is left and not at the full command line, where Qt's own options would be
        // taken for unknown ones.
        CHECK(core::UnknownOption(left) == row.unknown);
    }
}
