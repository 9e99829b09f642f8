#pragma once
// The designed window as the page's markup, printed when the page is built (PrintDesign), so that the
// browser draws the window as it reads the page, with no script to run first.

#include <string>

namespace trovix::web {

// <div id="window" ...>: every control of the description, placed, sized and captioned as designed, in
// tab order (Tab follows the document's order), with the default choices checked. The picture's place
// holds "@TWO_GEARS_SVG@", for the picture itself.
std::string DesignHtml();

// The media query of a screen too narrow for the designed window (a phone), or worked by a finger (a
// tablet), where the page shows the same controls in one column, in the design's reading order
// (core::OneColumnOrder), each large enough to tap.
std::string NarrowScreen();

} // namespace trovix::web
