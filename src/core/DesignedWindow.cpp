#include "core/DesignedWindow.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace core {

using trovix::FrameSizeChoice;
using trovix::FrequencyChoice;
using trovix::MotionChoice;

namespace {

// A radio button of a group box, captioned as its choice is.
DesignedControl RadioButton(std::string_view name, std::string_view parent, DesignedRect geometry, int fontHeight,
                            int tabOrder, trovix::Choice choice)
{
    return {name, ControlKind::RadioButton, parent, geometry, fontHeight, trovix::ChoiceCaption(choice), tabOrder, choice};
}

} // namespace

// clang-format off
const std::array<DesignedControl, 20> kDesignedControls = {{
    // name            kind                      parent       left, top, width, height  font  text                                 tab  choice
    {"Label1",         ControlKind::Label,       "",          {152,  40, 500, 37},        32, "Configuration Utility for Trovix",  -1, std::nullopt},
    {"Image1",         ControlKind::Picture,     "",          {704,  24,  73, 57},         0, "",                                  -1, std::nullopt},
    {"Label3",         ControlKind::Label,       "",          { 48, 128, 146, 24},        19, "Date&&Time Sync.",                  -1, std::nullopt},
    {"Label10",        ControlKind::Label,       "",          {472, 288, 141, 24},        19, "Motion Detection",                  -1, std::nullopt},
    {"Label11",        ControlKind::Label,       "",          {472, 128, 178, 24},        19, "Opitical Source Freq.",             -1, std::nullopt},
    {"Label12",        ControlKind::Label,       "",          { 40, 288, 151, 24},        19, "Video Frame Size",                  -1, std::nullopt},
    {"Button1",        ControlKind::PushButton,  "",          { 96, 488, 225, 33},        19, "Create configuration file",          0, std::nullopt},
    {"Button2",        ControlKind::PushButton,  "",          {384, 488, 137, 33},        19, "Exit",                               1, std::nullopt},
    {"Button3",        ControlKind::PushButton,  "",          {584, 488, 225, 33},        19, "Default setting",                    2, std::nullopt},
    {"Edit1",          ControlKind::Edit,        "",          { 56, 168, 337, 37},        24, kClockBeforeFirstTick,                3, std::nullopt},
    {"GroupBox7",      ControlKind::GroupBox,    "",          {472, 328, 385, 49},        11, "",                                   4, std::nullopt},
    RadioButton("RadioButton19",               "GroupBox7", { 56,  19, 113, 17},        16, /* its caption is its choice's */    0, MotionChoice::Enable),
    RadioButton("RadioButton20",               "GroupBox7", {256,  19, 113, 17},        16, /* its caption is its choice's */    1, MotionChoice::Disable),
    {"GroupBox9",      ControlKind::GroupBox,    "",          { 40, 328, 385, 49},        11, "",                                   5, std::nullopt},
    RadioButton("RadioButton23",               "GroupBox9", { 24,  19, 113, 17},        16, /* its caption is its choice's */    0, FrameSizeChoice::P2160),
    RadioButton("RadioButton24",               "GroupBox9", {168,  19, 113, 17},        16, /* its caption is its choice's */    1, FrameSizeChoice::P1440),
    RadioButton("RadioButton25",               "GroupBox9", {304,  19,  80, 17},        16, /* its caption is its choice's */    2, FrameSizeChoice::P1080),
    {"GroupBox8",      ControlKind::GroupBox,    "",          {472, 160, 385, 49},        11, "",                                   6, std::nullopt},
    RadioButton("RadioButton21",               "GroupBox8", { 56,  19, 113, 17},        16, /* its caption is its choice's */    0, FrequencyChoice::Hz50),
    RadioButton("RadioButton22",               "GroupBox8", {264,  19, 113, 17},        16, /* its caption is its choice's */    1, FrequencyChoice::Hz60),
}};
// clang-format on

const DesignedControl& DesignedControlNamed(std::string_view name)
{
    for (const DesignedControl& control : kDesignedControls) {
        if (control.name == name)
            return control;
    }
    // A control whose parent is missing from the table also ends here, by way of PlaceInWindow.
    throw std::out_of_range("no control named " + std::string(name));
}

const DesignedControl& RadioButtonFor(const trovix::Choice& choice)
{
    for (const DesignedControl& control : kDesignedControls) {
        if (control.choice == choice)
            return control;
    }
    throw std::out_of_range("The window's description has no radio button for " + std::string(trovix::ChoiceCaption(choice)));
}

void RequireARadioButtonForEveryChoice()
{
    for (trovix::MotionChoice choice : trovix::kMotionChoices)
        RadioButtonFor(choice);
    for (trovix::FrameSizeChoice choice : trovix::kFrameSizeChoices)
        RadioButtonFor(choice);
    for (trovix::FrequencyChoice choice : trovix::kFrequencyChoices)
        RadioButtonFor(choice);
}

const DesignedControl* LabelNaming(const DesignedControl& control)
{
    for (const DesignedControl& label : kDesignedControls) {
        // Positive when the label is the higher of the two. Both limits are in use: GroupBox8 at
        // 160 is 32 below Label11 at 128, and Edit1 at 168 is 40 below Label3.
        const int above = control.geometry.top - label.geometry.top;
        // A control inside a group box is measured from that box, so its numbers cannot be
        // compared with a label's. The left edge tells apart labels of one row: for GroupBox7 at
        // 472, Label12 at 40 is refused and Label10 at 472 is taken.
        if (label.kind == ControlKind::Label && control.parent.empty() && above >= 32 && above <= 40
            && std::abs(control.geometry.left - label.geometry.left) <= 8)
            return &label;
    }
    return nullptr;
}

std::string ShownCaption(std::string_view text)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

DesignedRect PlaceInWindow(const DesignedControl& control)
{
    DesignedRect place = control.geometry;
    if (!control.parent.empty()) {
        // The recursion ends at a control with an empty parent, so parents must not form a loop.
        // RadioButton25 at 304, 19 in GroupBox9 at 40, 328 comes to 344, 347; its size stays as it
        // is.
        const DesignedRect parent = PlaceInWindow(DesignedControlNamed(control.parent));
        place.left += parent.left;
        place.top += parent.top;
    }
    return place;
}

int ScaledToDpi(int designPixels, int dpi)
{
    // Rounded half away from zero, in 64 bits so that no product overflows.
    const long long product = static_cast<long long>(designPixels) * dpi;
    // Division truncates towards zero, so the half must carry the product's sign. At 120 dpi, 2
    // pixels give (240 + 48) / 96 = 3 and -2 pixels give (-240 - 48) / 96 = -3.
    const long long half = kDesignedDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kDesignedDpi : (product - half) / kDesignedDpi);
}

DesignedRect ScaledToDpi(const DesignedRect& rect, int dpi)
{
    // Edges rather than sizes, so that controls that meet in the design still meet.
    const int left = ScaledToDpi(rect.left, dpi);
    // A size can therefore come out a pixel away from its own scaled value. At 144 dpi, top 19 and
    // height 17 give edges 29 and 54, so a height of 25, where 17 scaled alone would be 26.
    const int top = ScaledToDpi(rect.top, dpi);
    return {left, top, ScaledToDpi(rect.right(), dpi) - left, ScaledToDpi(rect.bottom(), dpi) - top};
}

} // namespace core
