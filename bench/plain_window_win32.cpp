// The floor of Project1.exe's start-up: the same window drawn plainly. A frame of the program's kind
// (a dialog) of its designed size, with the same twenty standard controls made once each where the
// description puts them, in their fonts at the screen's density, and the program's manifest; but no
// behaviour: nothing restored, no clock, nothing drawn by the program, no colours of its own.
// scripts/bench times Project1.exe against it, and against it started with --no-input-method, which
// goes without an input method as the program does (the least this window costs).

#include "core/DesignedWindow.h"

#include <windows.h>
#include <imm.h>

#include <cwchar>
#include <map>
#include <string>

namespace {

std::wstring Widened(std::string_view text)
{
    return std::wstring(text.begin(), text.end()); // the description's texts are ASCII
}

std::pair<const wchar_t*, DWORD> ClassAndStyleOf(core::ControlKind kind)
{
    switch (kind) {
    case core::ControlKind::Label: return {L"STATIC", SS_LEFTNOWORDWRAP};
    case core::ControlKind::Picture: return {L"STATIC", SS_LEFT};
    case core::ControlKind::PushButton: return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP};
    case core::ControlKind::Edit: return {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP};
    case core::ControlKind::GroupBox: return {L"BUTTON", BS_GROUPBOX};
    case core::ControlKind::RadioButton: return {L"BUTTON", BS_AUTORADIOBUTTON};
    }
    return {L"STATIC", 0};
}

INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE) {
        DestroyWindow(window);
        return TRUE;
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return FALSE;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    if (wcsstr(commandLine, L"--no-input-method"))
        ImmDisableIME(0);
    // An empty dialog frame, as the program's, from a template in memory.
    struct {
        DLGTEMPLATE frame;
        WORD menu = 0, windowClass = 0, title = 0;
    } empty{{WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, 100, 100}};
    HWND window = CreateDialogIndirectParamW(instance, &empty.frame, nullptr, DialogProcedure, 0);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    SetWindowTextW(window, Widened(core::kCaptionAtStart).c_str());
    const core::DesignedRect frame = core::ScaledToDpi(core::kOuterFrame, dpi);
    SetWindowPos(window, nullptr, frame.left, frame.top, frame.width, frame.height, SWP_NOZORDER | SWP_NOACTIVATE);

    std::map<int, HFONT> fonts;
    for (const core::DesignedControl& designed : core::kDesignedControls) {
        const auto [className, style] = ClassAndStyleOf(designed.kind);
        const core::DesignedRect place = core::ScaledToDpi(core::PlaceInWindow(designed), dpi);
        HWND control = CreateWindowExW(designed.kind == core::ControlKind::Edit ? WS_EX_CLIENTEDGE : 0, className,
                                       Widened(designed.text).c_str(), WS_CHILD | WS_VISIBLE | style, place.left,
                                       place.top, place.width, place.height, window, nullptr, instance, nullptr);
        if (designed.kind == core::ControlKind::Picture)
            continue;
        HFONT& font = fonts[core::ScaledToDpi(designed.fontHeight, dpi)];
        if (!font)
            font = CreateFontW(-core::ScaledToDpi(designed.fontHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ShowWindow(window, SW_SHOWNORMAL);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    for (const auto& [height, font] : fonts)
        DeleteObject(font);
    return 0;
}
