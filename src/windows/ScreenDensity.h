#pragma once

// The density of the screen a window is on, and the sizes Windows gives its frame and icons there.
// The calls that know of each monitor's density came with Windows 10; on Windows 7 and 8 the system's
// one density stands in.

#include <windows.h>

namespace windows {

// Pixels per inch of the monitor the window is on (96 at 100 %).
int DpiOf(HWND window);

// The size of the frame around a client area (title bar and borders) for a window of these styles.
SIZE FrameAround(DWORD style, DWORD extendedStyle, int dpi);

// GetSystemMetrics at that density.
int SystemMetricAt(int index, int dpi);

} // namespace windows
