// A wheel's turns as whole notches, as the Windows program scrolls by them.

#include "windows/scrolling/WheelNotches.h"

#include <doctest.h>

#include <vector>

TEST_CASE("parts of a notch are added up into whole ones, and a turn the other way starts afresh")
{
    struct Row {
        const char* why;
        std::vector<int> deltas;
        std::vector<int> notches; // after each delta
    };
    // With 120 to a notch, 150 gives one and leaves 30, and 90 more make the next. In the last row
    // the pending 100 is dropped at -40, so -80 completes a notch towards; had it been kept, the
    // sum would be -20 and no notch would come.
    const Row rows[] = {
        {"a wheel's whole notches", {120, 240, -120}, {1, 2, -1}},
        {"a touchpad's thirds of a notch, away and towards", {40, 40, 40, -40, -40, -40}, {0, 0, 1, 0, 0, -1}},
        {"what is left over counts towards the next", {150, 90}, {1, 1}},
        {"turning back drops what was pending", {100, -40, -80}, {0, 0, -1}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        // Carries the part of a notch from one call to the next; the function changes it, so each
        // row needs its own.
        int pending = 0;
        std::vector<int> notches;
        for (const int delta : row.deltas)
            notches.push_back(windows::TakeWholeNotches(pending, delta, 120));
        CHECK(notches == row.notches);
    }
}

TEST_CASE("the wheel turned and the wheel tilted add up their parts of a notch each on its own")
{
    using Wheel = windows::WheelTurns::Wheel;
    struct Turn {
        Wheel wheel;
        int delta;
    };
    struct Row {
        const char* why;
        std::vector<Turn> turns;
        std::vector<int> notches; // after each turn
    };
    // With one sum for both wheels, the first row would give a notch at its second turn. In the
    // last row the tilted wheel keeps its 60 through the other's -60 and reaches 120.
    const Row rows[] = {
        {"half a notch tilted, then half a notch turned: no notch of either",
         {{Wheel::Tilted, 60}, {Wheel::Turned, 60}}, {0, 0}},
        {"halves of each, taken in turns, make one notch of each",
         {{Wheel::Tilted, 60}, {Wheel::Turned, 60}, {Wheel::Tilted, 60}, {Wheel::Turned, 60}}, {0, 0, 1, 1}},
        {"a turn back of one wheel keeps what the other had", {{Wheel::Tilted, 60}, {Wheel::Turned, -60}, {Wheel::Tilted, 60}},
         {0, 0, 1}},
    };
    for (const Row& row : rows) {
        INFO(row.why);
        // One object for all turns of a row, since it holds what is pending.
        windows::WheelTurns wheels;
        std::vector<int> notches;
        for (const Turn& turn : row.turns)
            notches.push_back(wheels.take(turn.wheel, turn.delta, 120));
        CHECK(notches == row.notches);
    }
}
