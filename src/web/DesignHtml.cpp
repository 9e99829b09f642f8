#include "web/DesignHtml.h"

#include "core/DesignedWindow.h"
#include "core/OneColumnOrder.h"
#include "web/DesignText.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace trovix::web {

namespace {

// Each input character is replaced once, so the ampersand of an entity just added is not escaped
// again. The double quote is covered because results also go into double-quoted attributes.
std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string Px(int pixels)
{
    return std::to_string(pixels) + "px";
}

// Where a control stands in its parent (the window, or its group box), and its font, as the style's
// variables.
std::string Placed(const core::DesignedControl& control)
{
    core::DesignedRect place = core::PlaceInWindow(control);
    if (!control.parent.empty()) {
        const core::DesignedRect box = core::PlaceInWindow(core::DesignedControlNamed(control.parent));
        place.left -= box.left;
        place.top -= box.top;
    }
    return " id=\"" + std::string(control.name) + "\" class=\"control " + KindName(control.kind) + "\" style=\"--left:"
           + Px(place.left) + ";--top:" + Px(place.top) + ";--width:" + Px(place.width) + ";--height:" + Px(place.height)
           + (control.fontHeight ? ";--font:" + Px(control.fontHeight) : "") + "\"";
}

std::string LabelledBy(const core::DesignedControl& control)
{
    const core::DesignedControl* label = core::LabelNaming(control);
    return label ? " aria-labelledby=\"" + std::string(label->name) + "\"" : "";
}

// The radio buttons of a group box, in tab order.
std::vector<const core::DesignedControl*> ChildrenOf(std::string_view parent)
{
    std::vector<const core::DesignedControl*> children;
    for (const core::DesignedControl& control : core::kDesignedControls) {
        if (control.parent == parent)
            children.push_back(&control);
    }
    // Negative orders all count as -1 and the sort is stable, so those controls keep their table
    // order: 2, -1, 0, -3 becomes -1, -3, 0, 2.
    std::stable_sort(children.begin(), children.end(), [](const auto* a, const auto* b) {
        return std::max(a->tabOrder, -1) < std::max(b->tabOrder, -1);
    });
    return children;
}

std::string RadioButton(const core::DesignedControl& button, std::string_view group)
{
    const Choice& choice = *button.choice;
    const int value = std::visit([](auto v) { return static_cast<int>(v); }, choice);
    const DeviceChoices defaults;
    const bool checked = choice == Choice(defaults.motion) || choice == Choice(defaults.frameSize)
                         || choice == Choice(defaults.frequency);
    return "<label" + Placed(button) + "><input type=\"radio\" name=\"" + std::string(group) + "\" data-setting=\""
           + std::to_string(choice.index()) + "\" data-value=\"" + std::to_string(value) + "\"" + (checked ? " checked" : "")
           + ">" + Escaped(core::ShownCaption(button.text)) + "</label>";
}

std::string Control(const core::DesignedControl& control)
{
    switch (control.kind) {
    case core::ControlKind::Label:
        return "<span" + Placed(control) + ">" + Escaped(core::ShownCaption(control.text)) + "</span>";
    case core::ControlKind::Picture:
        return "<div" + Placed(control) + " role=\"img\" aria-label=\"" + Escaped(core::kPictureDescription) + "\">@TWO_GEARS_SVG@</div>";
    case core::ControlKind::PushButton:
        // Not live until the page's core runs (the page says so, and turns them off, if it never does): a
        // screen reader meets no button that does nothing.
        return "<button type=\"button\"" + Placed(control) + " aria-disabled=\"true\">" + Escaped(core::ShownCaption(control.text))
               + "</button>";
    case core::ControlKind::Edit:
        return "<input type=\"text\"" + Placed(control) + LabelledBy(control) + " value=\""
               + Escaped(core::kClockBeforeFirstTick) + "\">";
    case core::ControlKind::GroupBox: {
        std::string group = "<fieldset" + Placed(control) + " role=\"radiogroup\"" + LabelledBy(control) + ">";
        for (const core::DesignedControl* button : ChildrenOf(control.name))
            group += RadioButton(*button, control.name);
        return group + "</fieldset>";
    }
    case core::ControlKind::RadioButton:
        break; // in its group box
    }
    return "";
}

} // namespace

std::string NarrowScreen()
{
    // Narrower than the window by any fraction of a pixel (a zoomed page's width need not be whole), or
    // a screen worked by a finger, of any width (a tablet), where the designed controls are too small to
    // tap.
    return "(max-width: " + std::to_string(core::kClassicClientArea.width - 1) + ".98px), (pointer: coarse)";
}

std::string DesignHtml()
{
    const auto colour = std::to_string(core::kWindowColourRed) + "," + std::to_string(core::kWindowColourGreen) + ","
                        + std::to_string(core::kWindowColourBlue);
    // A group box's frame starts half a line of the window's font down, where its (empty) caption would sit.
    const std::string frameTop = std::to_string(core::kWindowFontHeight / 2) + (core::kWindowFontHeight % 2 ? ".5px" : "px");
    std::string html = "<div id=\"window\" style=\"--window-width:" + Px(core::kClassicClientArea.width)
                       + ";--window-height:" + Px(core::kClassicClientArea.height) + ";background:rgb(" + colour
                       + ");font-family:&quot;" + Escaped(core::kFontFamily)
                       + "&quot;,&quot;Microsoft Sans Serif&quot;,Arial,&quot;Liberation Sans&quot;,sans-serif;font-size:"
                       + Px(core::kWindowFontHeight) + ";--frame-top:" + frameTop + ";--picture-size:"
                       + Px(core::kPictureSize) + ";--radio-circle:" + Px(core::kRadioCircleSize)
                       + ";--radio-gap:" + Px(core::kRadioCaptionGap) + "\">";
    // In the order a reader meets them, on the screen and in a screen reader alike: the one column's,
    // which is the designed window's read row by row. The page keeps Tab to the designed tab order.
    for (const core::DesignedControl* control : core::OneColumnOrder())
        html += Control(*control);
    return html + "</div>";
}

} // namespace trovix::web
