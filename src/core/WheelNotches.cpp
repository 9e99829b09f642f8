/*
 * Adds wheel movement to the caller's counter and takes out whole notches.
 */
#include "core/WheelNotches.h"

namespace core {

int TakeWholeNotches(int& pending, int delta, int notch)
{
    pending = (pending < 0) == (delta < 0) ? pending + delta : delta;
    const int notches = pending / notch;
    // With a notch of 120, 100 pending plus 50 gives one notch and leaves 30.
    pending -= notches * notch;
    return notches;
}

} // namespace core
