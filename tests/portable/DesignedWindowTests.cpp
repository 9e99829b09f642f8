// The description of the designed window that both front-ends lay out from: what the keyboard, the
// choices and the scaling rely on.

#include "core/DesignedWindow.h"
#include "core/OneColumnOrder.h"

#include <doctest.h>

#include <algorithm>

#include <map>
#include <set>
#include <string>
#include <vector>

using core::ControlKind;
using core::DesignedControl;

// A stop's place in the table must equal its tabOrder, counted separately under each parent, with
// the empty parent standing for the window itself. A list of 0, 2, 1 fails at i = 1, and a gap or
// a repeated number fails the same way. A negative tabOrder marks a control that is no tab stop,
// so it takes no number.
TEST_CASE("the tab stops of the window and of each group box come in their tab order")
{
    // Windows' dialog manager tabs in creation order; the description's order must be the tab order.
    std::map<std::string_view, std::vector<int>> tabOrders; // by parent
    for (const DesignedControl& control : core::kDesignedControls) {
        if (control.tabOrder >= 0)
            tabOrders[control.parent].push_back(control.tabOrder);
    }
    for (const auto& [parent, orders] : tabOrders) {
        CAPTURE(std::string(parent));
        for (std::size_t i = 0; i < orders.size(); ++i)
            CHECK(orders[i] == static_cast<int>(i));
    }
    // Button1, Button2, Button3, Edit1, then the groups Motion, Frame size, Frequency.
    std::vector<std::string_view> window;
    // The numbers alone would still pass if two controls traded places and numbers together, so
    // this second walk pins the names too.
    for (const DesignedControl& control : core::kDesignedControls) {
        if (control.tabOrder >= 0 && control.parent.empty())
            window.push_back(control.name);
    }
    CHECK(window == std::vector<std::string_view>{"Button1", "Button2", "Button3", "Edit1", "GroupBox7", "GroupBox9", "GroupBox8"});
}

TEST_CASE("each group box holds the radio buttons of one setting, one button for each of its choices")
{
    std::map<std::string_view, std::set<std::size_t>> settingsOfGroup; // the variant index of each choice
    std::set<std::string_view> named;
    for (const DesignedControl& control : core::kDesignedControls) {
        // Parents and lookups refer to controls by name, so a name may occur just once; insert
        // reports false in second for a repeat.
        CHECK(named.insert(control.name).second);
        if (control.kind != ControlKind::RadioButton) {
            CHECK_FALSE(control.choice.has_value());
            continue;
        }
        // REQUIRE ends the test case here when the choice is empty, before the lines below
        // dereference it.
        REQUIRE(control.choice.has_value());
        REQUIRE_FALSE(control.parent.empty());
        CHECK(core::DesignedControlNamed(control.parent).kind == ControlKind::GroupBox);
        settingsOfGroup[control.parent].insert(control.choice->index());
        // Comparing addresses asks for this very table entry, not an equal one. If two buttons
        // carried the same choice, at least one of them would fail here.
        CHECK(&core::RadioButtonFor(*control.choice) == &control);
    }
    // Three groups with one setting apiece, together with the loops below that look up buttons for
    // all three settings, mean that no setting is spread over two groups.
    CHECK(settingsOfGroup.size() == 3);
    for (const auto& [group, settings] : settingsOfGroup)
        CHECK(settings.size() == 1);
    // Every choice has its button.
    for (trovix::MotionChoice choice : trovix::kMotionChoices)
        CHECK(core::RadioButtonFor(choice).kind == ControlKind::RadioButton);
    for (trovix::FrameSizeChoice choice : trovix::kFrameSizeChoices)
        CHECK(core::RadioButtonFor(choice).kind == ControlKind::RadioButton);
    for (trovix::FrequencyChoice choice : trovix::kFrequencyChoices)
        CHECK(core::RadioButtonFor(choice).kind == ControlKind::RadioButton);
}

TEST_CASE("every control lies inside its parent, and the window's inside the designed frame")
{
    for (const DesignedControl& control : core::kDesignedControls) {
        CAPTURE(std::string(control.name));
        const core::DesignedRect place = control.geometry;
        CHECK(place.left >= 0);
        CHECK(place.top >= 0);
        if (control.parent.empty()) {
            CHECK(place.right() <= core::kOuterFrame.width);
            CHECK(place.bottom() <= core::kOuterFrame.height);
        } else {
            // A child's geometry is counted from its parent's corner, so the limits are the
            // parent's width and height, not its right and bottom edges. In a group box at left
            // 300 with width 100, a child may reach 100, not 400. Touching the edge is allowed.
            const core::DesignedRect parent = core::DesignedControlNamed(control.parent).geometry;
            CHECK(place.right() <= parent.width);
            CHECK(place.bottom() <= parent.height);
        }
    }
    // A radio button's place in the window is its group box's plus its own.
    CHECK(core::PlaceInWindow(core::DesignedControlNamed("RadioButton25")) == core::DesignedRect{344, 347, 80, 17});
}

TEST_CASE("design pixels are scaled by the screen's density, edges rounded as Windows rounds")
{
    struct Row {
        int designed;
        int dpi;
        int scaled;
    };
    // 96 dpi leaves a value as it is. Halves go away from zero, on the negative side too: 11 at
    // 144 dpi is 16.5 and becomes 17, while -3 is -4.5 and becomes -5, where adding a half and
    // truncating would give -4.
    const Row rows[] = {
        {929, 96, 929}, {929, 120, 1161}, {929, 144, 1394}, {929, 192, 1858}, // 1161.25 down, 1393.5 up
        {13, 120, 16},  {11, 144, 17},    {1, 144, 2},      {0, 192, 0},      {-3, 144, -5},
    };
    for (const Row& row : rows) {
        CAPTURE(row.designed);
        CAPTURE(row.dpi);
        CHECK(core::ScaledToDpi(row.designed, row.dpi) == row.scaled);
    }
    // Edges, not sizes: two controls that meet still meet.
    const core::DesignedRect left{0, 0, 3, 3};
    const core::DesignedRect right{3, 0, 3, 3};
    CHECK(core::ScaledToDpi(left, 144).right() == core::ScaledToDpi(right, 144).left);
    // The left edge 1 becomes 1.5 and rounds to 2, the right edge 2 becomes 3, and the width is
    // what lies between, 1. Scaling the width by itself would give 2.
    CHECK(core::ScaledToDpi(core::DesignedRect{1, 1, 1, 1}, 144) == core::DesignedRect{2, 2, 1, 1});
}

TEST_CASE("each group box and the clock box are named by the label above them, and nothing else is")
{
    struct Row {
        const char* control;
        const char* label; // nullptr: none
    };
    const Row rows[] = {
        {"GroupBox7", "Label10"}, {"GroupBox9", "Label12"}, {"GroupBox8", "Label11"}, {"Edit1", "Label3"},
        {"Button1", nullptr},     {"Label1", nullptr},      {"RadioButton19", nullptr},
    };
    for (const Row& row : rows) {
        CAPTURE(row.control);
        const core::DesignedControl* label = core::LabelNaming(core::DesignedControlNamed(row.control));
        // A null pointer on either side is turned into "none" first, because a std::string must
        // not be built from null; a failure then shows both names as text.
        CHECK(std::string(label ? label->name : "none") == std::string(row.label ? row.label : "none"));
    }
}

TEST_CASE("the client area holds every control")
{
    for (const core::DesignedControl& control : core::kDesignedControls) {
        CAPTURE(control.name);
        // PlaceInWindow puts a group box's children into window coordinates, so one limit serves
        // every control. RadioButton25, at 344, 347 and sized 80 by 17, needs a client area of at
        // least 424 by 364.
        const core::DesignedRect place = core::PlaceInWindow(control);
        CHECK(place.right() <= core::kClassicClientArea.width);
        CHECK(place.bottom() <= core::kClassicClientArea.height);
    }
}

TEST_CASE("in one column the window reads as the design does: row by row, each label over its control")
{
    std::vector<std::string_view> order;
    for (const core::DesignedControl* control : core::OneColumnOrder())
        order.push_back(control->name);
    // The heading with its picture; the clock, then the frequency beside it; the frame size, then the
    // motion beside it; the buttons from the left.
    CHECK(order == std::vector<std::string_view>{"Label1", "Image1", "Label3", "Edit1", "Label11", "GroupBox8", "Label12",
                                                 "GroupBox9", "Label10", "GroupBox7", "Button1", "Button2", "Button3"});
    // Each control's place in the column, which the page's style gives it, is where it comes in that order;
    // a radio button stays in its group box.
    for (const core::DesignedControl& control : core::kDesignedControls) {
        CAPTURE(control.name);
        const auto found = std::find(order.begin(), order.end(), control.name);
        CHECK(core::PlaceInOneColumn(control) == (found == order.end() ? -1 : static_cast<int>(found - order.begin())));
    }
}
