/*
 * Adds up partial wheel movement and cuts whole notches off it, keeping the signed remainder.
 */
#include "windows/scrolling/WheelNotches.h"

namespace windows {

int TakeWholeNotches(int& pending, int delta, int notch)
{
    pending = (pending < 0) == (delta < 0) ? pending + delta : delta;
    const int notches = pending / notch;
    pending -= notches * notch;
    return notches;
}

} // namespace windows
