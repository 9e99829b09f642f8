// A wheel's turns as whole notches, as the Windows program scrolls by them.

#include "core/WheelNotches.h"

#include <doctest.h>

#include <vector>

TEST_CASE("parts of a notch are added up into whole ones, and a turn the other way starts afresh")
{
    struct Row {
        const char* why;
        std::vector<int> deltas;
        std::vector<int> notches; // after each delta
    };
    const Row rows[] = {
        {"a wheel's whole notches", {120, 240, -120}, {1, 2, -1}},
        {"a touchpad's thirds of a notch, away and towards", {40, 40, 40, -40, -40, -40}, {0, 0, 1, 0, 0, -1}},
        {"what is left over counts towards the next", {150, 90}, {1, 1}},
        {"turning back drops what was pending", {100, -40, -80}, {0, 0, -1}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        int pending = 0;
        std::vector<int> notches;
        for (const int delta : row.deltas)
            notches.push_back(core::TakeWholeNotches(pending, delta, 120));
        CHECK(notches == row.notches);
    }
}
