// The scrolling window's numbers: which bars its content needs, and where a scroll ends.

#include "windows/scrolling/ScrollLayout.h"

#include <doctest.h>

// Each bar takes 17 of the 200 that the other direction has. Content of 190 by 300 is too tall, so
// a vertical bar leaves 200 - 17 = 183 of width; 190 no longer fits, and the horizontal bar
// follows.
TEST_CASE("a window shows the scroll bars its content needs, and one bar may make the other needed")
{
    struct Row {
        const char* why;
        windows::Size content;
        bool horizontal;
        bool vertical;
        windows::Size page;
    };
    const windows::Size room{200, 200};
    const windows::Size bar{17, 17};
    // The page is the part of the content that is seen, so 100 by 300 gives a page 100 wide, not
    // the 183 left beside the bar.
    const Row rows[] = {
        {"it fits: no bar", {100, 100}, false, false, {100, 100}},
        {"too tall, with room beside for the bar", {100, 300}, false, true, {100, 200}},
        {"too tall, and the vertical bar takes the width the content needs", {190, 300}, true, true, {183, 183}},
        {"too wide, and the horizontal bar takes the height the content needs", {300, 190}, true, true, {183, 183}},
        {"too wide, with room below for the bar", {300, 100}, true, false, {200, 100}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        const windows::ScrollBars bars = windows::ScrollBarsFor(row.content, room, bar);
        CHECK(bars.horizontal == row.horizontal);
        CHECK(bars.vertical == row.vertical);
        CHECK(bars.page.width == row.page.width);
        CHECK(bars.page.height == row.page.height);
    }
}

TEST_CASE("a scroll ends within the content: never before its start, nor past its last page")
{
    struct Row {
        const char* why;
        int requested;
        int position;
    };
    const Row rows[] = {
        {"within", 50, 50},
        {"past the last page: its start", 900, 800},
        {"before the start", -30, 0},
    };
    for (const Row& row : rows) {
        CAPTURE(row.why);
        // With 1000 of content and a page of 200 the last start is 1000 - 200 = 800, so 900 ends
        // at 800.
        CHECK(windows::ScrollPositionWithin(row.requested, 1000, 200) == row.position);
    }
    // Here 100 - 200 is negative, and the limit must not fall below 0.
    CHECK(windows::ScrollPositionWithin(10, 100, 200) == 0); // all of it shown: nowhere to go
}
