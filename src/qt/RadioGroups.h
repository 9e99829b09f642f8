#pragma once

class QWidget;

namespace qt {

// Gives the radio buttons inside `container` the keyboard of a Windows dialog: Tab stops on the checked
// button of each group (Qt on its own stops on the first), and all four arrow keys move within the group,
// wrapping at either end and checking the button they land on (Qt moves only towards a neighbour on
// the screen, and does not wrap). A group is the radio buttons of one parent, in their order.
void GiveRadioGroupsWindowsKeys(QWidget& container);

} // namespace qt
