#pragma once

// What the parts of TForm1 share (Unit1.cpp: the form and its messages; Unit1Layout.cpp: its layout at a
// density; Unit1Scrolling.cpp: its scrolling): the window's colours and each control's identifier.

#include "resource.h"

#include "core/DesignedWindow.h"

#include <windows.h>

namespace unit1 {

inline constexpr COLORREF kWindowColour = RGB(core::kWindowColourRed, core::kWindowColourGreen, core::kWindowColourBlue);
inline constexpr COLORREF kWindowText = RGB(0, 0, 0);

// The dialog item identifier of a control of the description.
inline int ControlId(const core::DesignedControl& designed)
{
    return IDC_FIRST_CONTROL + static_cast<int>(&designed - core::kDesignedControls.data());
}

} // namespace unit1
