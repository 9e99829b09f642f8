#pragma once

class QWidget;

namespace platform {

// Makes Tab stop on the checked radio button of each group inside `container`, the way Windows does;
// Qt on its own stops on the first button of a group. Arrow keys still move between the buttons.
void TabToCheckedRadioButtons(QWidget& container);

} // namespace platform
