/*
 * Settles the bars first, then the page they leave, and clamps positions by that page.
 */
#include "windows/scrolling/ScrollLayout.h"

#include <algorithm>

namespace windows {

ScrollBars ScrollBarsFor(Size content, Size room, Size bar)
{
    ScrollBars bars;
    bars.horizontal = content.width > room.width;
    bars.vertical = content.height > room.height;
    // Content 100 by 100 in a room of 105 by 90, bars 10 wide: the height asks for the vertical
    // bar, which leaves 95, so the horizontal one follows.
    bars.horizontal = bars.horizontal || (bars.vertical && content.width > room.width - bar.width);
    bars.vertical = bars.vertical || (bars.horizontal && content.height > room.height - bar.height);
    bars.page.width = bars.horizontal ? room.width - (bars.vertical ? bar.width : 0) : content.width;
    bars.page.height = bars.vertical ? room.height - (bars.horizontal ? bar.height : 0) : content.height;
    return bars;
}

int ScrollPositionWithin(int requested, int content, int page)
{
    return std::clamp(requested, 0, std::max(content - std::max(page, 1), 0));
}

} // namespace windows
