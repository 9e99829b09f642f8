#pragma once

namespace qt {

// Screen readers hear a top-level window of ours as a window (a frame), not as a filler: Qt gives a
// plain QWidget the role of a client area even when it is the window.
void ReportWindowsAsWindows();

} // namespace qt
