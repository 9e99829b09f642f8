#pragma once
// The designed window as the page draws it, in JSON. It is fixed, so the page is given it when it is
// built: the window is drawn before the core's WebAssembly is even compiled.

#include <string>

namespace trovix::web {

// Caption, client area, colour, font, the picture's size, the clock's interval and its text before the
// first tick, the saved choices' bound, both file names, the default choices, and every control with
// its place in the client area, font height, shown text, tab order, the label that names it, its place
// in the one column of a narrow screen ("column", -1 for a radio button) and, for a radio button, its
// choice.
std::string DesignJson();

} // namespace trovix::web
