// The application object's rules that both front-ends share: title, error text, guard.

#include "core/ApplicationRules.h"

#include <doctest.h>

#include <cctype>
#include <stdexcept>
#include <vector>

namespace {

// Feeds tables of inputs to the title and error-text rules, then lets handlers throw inside the
// guard and collects what reaches the error callback. The title rule takes its lower-casing as a
// function, so the one here is handed in. It works byte by byte, and the cast to unsigned char
// keeps bytes above 0x7F within what std::tolower accepts.
std::string AsciiLowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

TEST_CASE("the application title is the executable's name, cut at the first dot, the rest lowered")
{
    struct Row {
        const char* why;
        const char* executable;
        const char* title;
    };
    // The folder goes before the cut: "/home/a.b/SetUp" gives "SetUp", then "Setup", where cutting
    // first would give "a".
    const Row rows[] = {
        {"a plain name", "/usr/bin/Project1", "Project1"},
        {"a Windows path and extension", "C:\\Program Files\\Trovix\\Project1.exe", "Project1"},
        {"upper case after the first letter is lowered", "E:\\PROJECT1.EXE", "Project1"},
        {"the first letter is kept as it is", "project1", "project1"},
        {"cut at the first dot", "./trovix.setup.bin", "trovix"},
        {"a dot in a folder name does not count", "/home/a.b/SetUp", "Setup"},
        {"a leading dot leaves nothing", "/tmp/.hidden", ""},
        {"nothing", "", ""},
        {"a first letter of two bytes is kept whole", "/usr/bin/\xc3\x84RGER", "\xc3\x84rger"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        CHECK(core::ApplicationTitleFromExecutable(row.executable, AsciiLowerCase) == row.title);
    }
}

TEST_CASE("the error text gets a full stop after a letter or digit, not after ')' or '.'")
{
    struct Row {
        const char* message;
        const char* text;
    };
    // The rows fit a comparison of the last character's code with that of '.', 0x2E: ')' is 0x29,
    // so nothing is added, while '7' is 0x37 and gets the stop.
    const Row rows[] = {
        {"Cannot open file Save Config.txt", "Cannot open file Save Config.txt."},
        {"List index out of bounds (1)", "List index out of bounds (1)"},
        {"Cannot create file setting.txt (Is a directory)", "Cannot create file setting.txt (Is a directory)"},
        {"Ends in a digit 7", "Ends in a digit 7."},
        {"Already ends.", "Already ends."},
        {"Ends in a dash -", "Ends in a dash -"},     // '-' sorts before '.'
        {"Ends in a slash /", "Ends in a slash /."},  // '/' sorts after '.'
        {"", ""},
    };
    for (const Row& row : rows) {
        CAPTURE(row.message);
        CHECK(core::ErrorBoxText(row.message) == row.text);
    }
}

TEST_CASE("the guard shows what escapes a handler and lets the program go on")
{
    std::vector<std::string> shown;
    const core::ShowError show = [&](std::string_view message) { shown.emplace_back(message); };

    core::RunGuarded([] { throw std::runtime_error("Cannot open file Save Config.txt"); }, show);
    core::RunGuarded([] { throw 42; }, show);
    core::RunGuarded([] { throw core::Abort(); }, show);
    bool ran = false;
    core::RunGuarded([&] { ran = true; }, show);

    // Three throws must leave two entries, so one of them shows nothing at all. Comparing the
    // whole vector also proves that the handler that returned normally showed no box.
    CHECK(shown == std::vector<std::string>{"Cannot open file Save Config.txt", ""});
    CHECK(ran);
    // Not even a failing error box may escape the guard.
    core::RunGuarded([] { throw std::runtime_error("first"); }, [](std::string_view) { throw std::runtime_error("box"); });
}
