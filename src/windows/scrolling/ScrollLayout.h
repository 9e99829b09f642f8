#pragma once

// Which scroll bars a window needs for its content, and where a scroll leaves it: the rules of the
// Windows program's scrolling window, in numbers only.

namespace windows {

struct Size {
    int width = 0;
    int height = 0;
};

struct ScrollBars {
    bool horizontal = false;
    bool vertical = false;
    Size page; // what of the content the client area shows, with the bars that are there
};

// The bars `content` needs in a client area of `room` (as it would be without bars), each bar taking
// `bar` pixels (its width, or its height) from the other direction: one bar may take the room that makes
// the other necessary.
ScrollBars ScrollBarsFor(Size content, Size room, Size bar);

// Where a scroll to `requested` ends, in a range of `content` pixels of which `page` are shown: never
// before the start, nor past the last page.
int ScrollPositionWithin(int requested, int content, int page);

} // namespace windows
