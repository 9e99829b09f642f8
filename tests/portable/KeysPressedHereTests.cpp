// Which key events a window acts on: a key held since before it was shown, and its auto-repeats and
// release, press nothing; keys pressed in it work as ever, repeats included.

#include "core/KeysPressedHere.h"

#include <doctest.h>

#include <string>
#include <vector>

namespace {

constexpr int kReturn = 36;
constexpr int kTab = 23;

// Feeds the events ("d" a press, "r" an auto-repeat, "u" a release, "v" the release before an
// auto-repeat, each with its key) and writes "+" for each the window acts on, "-" for each it does not.
struct Event {
    char what;
    int key;
};

std::string Acted(const std::vector<Event>& events)
{
    core::KeysPressedHere keys;
    std::string acted;
    for (const Event& event : events) {
        const bool up = event.what == 'u' || event.what == 'v';
        acted += (up ? keys.up(event.key, event.what == 'v') : keys.down(event.key, event.what == 'r')) ? '+' : '-';
    }
    return acted;
}

} // namespace

TEST_CASE("a window acts only on keys pressed while it was there")
{
    struct Row {
        const char* why;
        std::vector<Event> events;
        const char* acted;
    };
    const Row rows[] = {
        {"a press and its release", {{'d', kReturn}, {'u', kReturn}}, "++"},
        {"Return held since before the window: its repeats and release do nothing",
         {{'r', kReturn}, {'r', kReturn}, {'r', kReturn}, {'u', kReturn}}, "----"},
        {"pressed again after that release: a press like any other", {{'r', kReturn}, {'u', kReturn}, {'d', kReturn}, {'u', kReturn}},
         "--++"},
        {"a key held in the window repeats (an arrow moving through a group)", {{'d', kTab}, {'r', kTab}, {'r', kTab}, {'u', kTab}},
         "++++"},
        {"one key held from before, another pressed meanwhile", {{'r', kReturn}, {'d', kTab}, {'u', kTab}, {'r', kReturn}, {'u', kReturn}},
         "-++--"},
        {"a release whose press came before the window", {{'u', kTab}}, "-"},
        {"X's auto-repeat, a release before each repeat: held since before, nothing",
         {{'v', kReturn}, {'r', kReturn}, {'v', kReturn}, {'r', kReturn}, {'u', kReturn}}, "-----"},
        {"X's auto-repeat of a key held in the window: acted on", {{'d', kTab}, {'v', kTab}, {'r', kTab}, {'u', kTab}}, "++++"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        CHECK(Acted(row.events) == row.acted);
    }
}
