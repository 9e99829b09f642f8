#pragma once

// What the Windows program asks of user32 in more than one place: a function older Windows may lack,
// a window's text, and Windows 10's own rescaling of dialogs turned off.

#include <windows.h>

#include <string>

namespace windows {

// A function of user32 that older Windows may not have, or null.
template <typename Function>
Function User32Function(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// A window's text.
std::wstring TextOf(HWND window);

// Keeps Windows (10, 1703 and later) from rescaling the dialog and its controls itself on a change of
// density: the program's own layout does it, and the two would add up.
void KeepWindowsFromRescaling(HWND dialog);

} // namespace windows
