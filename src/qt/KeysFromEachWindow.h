#pragma once

// Keys act only in the window where they were pressed: Return held down while the program starts
// presses no button in its window, and the auto-repeat of the key that brought up an error box does not
// close it unseen.

#include <QObject>

namespace qt {

// Watches the key events of every window of the application, from now on.
void ActOnKeysPressedInEachWindow(QObject& application);

} // namespace qt
