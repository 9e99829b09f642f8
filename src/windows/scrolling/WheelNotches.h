#pragma once

// A mouse wheel's turns as whole notches: smooth wheels and touchpads report parts of a notch, which are
// added up until they make one.

namespace windows {

// Adds `delta` (in the system's units, `notch` of them to a notch) to what is `pending`, and returns the
// whole notches that now make, away from the user positive; the rest stays pending. A turn the other
// way starts afresh.
int TakeWholeNotches(int& pending, int delta, int notch);

// The turns of a mouse's two wheels, the one turned and the one tilted (or a touchpad's two directions),
// each added up on its own: half a notch one way and half a notch the other make no notch of either.
class WheelTurns {
public:
    enum class Wheel { Turned, Tilted };

    // TakeWholeNotches for `wheel`.
    int take(Wheel wheel, int delta, int notch) { return TakeWholeNotches(m_pending[wheel == Wheel::Tilted], delta, notch); }

private:
    int m_pending[2] = {};
};

} // namespace windows
