#pragma once

// Which keys a window acts on: only those pressed while it was there to take them. A key held down since
// before the window was shown (Return held while the program starts), or the auto-repeat of one, presses
// nothing in it; nor does the release of a key whose press it never took. Each front-end feeds it its
// window's key events, as the system numbers the keys.

#include <vector>

namespace core {

class KeysPressedHere {
public:
    // A key went down; `repeat` when the system says it was down already (an auto-repeat). Returns
    // whether the window acts on it: a new press, or the repeat of one it took.
    bool down(int key, bool repeat);
    // A key went up; `repeat` when it goes down again at once (X's auto-repeat sends a release before
    // each repeated press). Returns whether the window acts on it: only where it took its press.
    bool up(int key, bool repeat = false);

private:
    std::vector<int> m_taken; // the keys down whose press the window took
};

} // namespace core
