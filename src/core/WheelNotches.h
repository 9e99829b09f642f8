#pragma once

// A mouse wheel's turns as whole notches: smooth wheels and touchpads report parts of a notch, which are
// added up until they make one.

namespace core {

// Adds `delta` (in the system's units, `notch` of them to a notch) to what is `pending`, and returns the
// whole notches that now make, away from the user positive; the rest stays pending. A turn the other
// way starts afresh.
int TakeWholeNotches(int& pending, int delta, int notch);

} // namespace core
