#pragma once

// Radio buttons drawn by the program on the window's background: Windows' classic circle is shaded for a
// grey face, and on sky blue its light half all but vanishes (1.3:1). Here the circle is outlined in the
// text colour, its mark and the keyboard focus too, at the screen's density; Windows' own button still
// does everything else (clicks, keys, the group's checking).

#include <windows.h>

namespace windows {

// Takes over the painting of a radio button (BS_AUTORADIOBUTTON) for as long as it exists: `background`
// behind it, the circle, mark and text in `text`, sized for `dpi` (see SetRadioButtonDpi).
void DrawRadioButtonOurselves(HWND button, COLORREF background, COLORREF text, int dpi);

// After the window moved to a screen of another density.
void SetRadioButtonDpi(HWND button, int dpi);

} // namespace windows
