#pragma once

// The main window as it was designed, as data: the outer frame, and every control with its parent,
// place, size, font, text, tab order and, for a radio button, the choice it stands for. Both front-ends
// lay the window out from this one description, scaled by the screen's density; no number of the
// design is written anywhere else.

#include "config/DeviceSettings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The design is in pixels at 96 per inch; a screen of `dpi` shows each of them as dpi/96 pixels.
inline constexpr int kDesignedDpi = 96;

struct DesignedRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    friend constexpr bool operator==(const DesignedRect& a, const DesignedRect& b)
    {
        return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
    }
};

// The outer frame, title bar and borders included, in screen pixels.
inline constexpr DesignedRect kOuterFrame{181, 142, 929, 606};
inline constexpr char kCaptionAtStart[] = "VKX-305Q Trovix Setup Ver1.0";
// The caption once a start has restored the saved choices.
inline constexpr char kCaptionAfterRestore[] = "Trovix Setup Ver1.0";
// What the clock box shows until the first tick.
inline constexpr char kClockBeforeFirstTick[] = "   ";
// clSkyBlue, behind everything but the clock box and the buttons.
inline constexpr int kWindowColourRed = 166;
inline constexpr int kWindowColourGreen = 202;
inline constexpr int kWindowColourBlue = 240;
// "MS Sans Serif" at this character height in pixels is the window's own font (the group boxes').
inline constexpr char kFontFamily[] = "MS Sans Serif";
inline constexpr int kWindowFontHeight = 11;
// The picture of Image1 is drawn at this size from the control's top-left corner, and cut by it.
inline constexpr int kPictureSize = 64;
// A radio button's circle, and the gap between it and its caption, as the classic look draws them.
inline constexpr int kRadioCircleSize = 13;
inline constexpr int kRadioCaptionGap = 4;
// What a screen reader says of the picture.
inline constexpr char kPictureDescription[] = "Two blue gears";

enum class ControlKind { Label, Picture, PushButton, Edit, GroupBox, RadioButton };

struct DesignedControl {
    std::string_view name;   // as the original names it: "Button1", "RadioButton25"
    ControlKind kind;
    std::string_view parent; // empty: the window's client area; else a group box's name
    DesignedRect geometry;   // in its parent's client area
    int fontHeight;          // character height in pixels; 0 for the picture
    std::string_view text;   // as stored: "&&" is shown as one "&"
    int tabOrder;            // within its parent; -1: not in the tab order
    std::optional<trovix::Choice> choice; // the choice a radio button stands for
};

// Every control, in creation order, which is also the stacking order. The tab stops of the window,
// and those within each group box, come in their tab order.
extern const std::array<DesignedControl, 20> kDesignedControls;

// The control of that name; throws std::out_of_range for a name of none.
const DesignedControl& DesignedControlNamed(std::string_view name);

// The radio button that stands for `choice`; throws std::out_of_range, naming the choice, for one with none.
const DesignedControl& RadioButtonFor(const trovix::Choice& choice);

// Throws as RadioButtonFor does for the first choice of the three settings that no radio button stands
// for: what a window checks as it is made, before anyone can pick one.
void RequireARadioButtonForEveryChoice();

// The client area the outer frame leaves inside the classic sizeable frame it was designed with at 96
// dpi: a 4-pixel border on every side and a 19-pixel caption. What a page shows of the window.
inline constexpr int kClassicFrameBorder = 4;
inline constexpr int kClassicCaptionHeight = 19;
inline constexpr DesignedRect kClassicClientArea{0, 0, kOuterFrame.width - 2 * kClassicFrameBorder,
                                                 kOuterFrame.height - 2 * kClassicFrameBorder - kClassicCaptionHeight};

// The label that names a control on screen (each sits 32 to 40 pixels above the control it names, at
// its left within 8 pixels), or nullptr: "Motion Detection" names GroupBox7.
const DesignedControl* LabelNaming(const DesignedControl& control);

// A caption as the platforms draw it: "&&" is one "&", and a lone "&" marks the next letter.
std::string ShownCaption(std::string_view text);

// The control's place in the window's client area: its parent's place added for a radio button.
DesignedRect PlaceInWindow(const DesignedControl& control);

// Design pixels on a screen of `dpi`, rounded to the nearest pixel as Windows' MulDiv does.
int ScaledToDpi(int designPixels, int dpi);
DesignedRect ScaledToDpi(const DesignedRect& rect, int dpi);

} // namespace core
