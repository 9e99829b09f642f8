/*
 * Fetches the two dialog scaling functions from user32 at run time, so a Windows without them
 * simply skips the step.
 */
#include "User32.h"

namespace windows {
namespace {

constexpr DWORD kDialogScalesNothing = 0x0001;        // DDC_DISABLE_ALL
constexpr DWORD kControlScalesNothing = 0x0001 | 0x0002; // DCDC_DISABLE_FONTUPDATE | DCDC_DISABLE_RELAYOUT

} // namespace

std::wstring TextOf(HWND window)
{
    // The extra place is for the terminating null that GetWindowTextW writes; the resize below
    // cuts back to the characters really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void KeepWindowsFromRescaling(HWND dialog)
{
    using DialogBehaviour = BOOL(WINAPI*)(HWND, DWORD, DWORD);
    // Looked up on the first call only, then kept.
    static const auto setDialog = User32Function<DialogBehaviour>("SetDialogDpiChangeBehavior");
    static const auto setControl = User32Function<DialogBehaviour>("SetDialogControlDpiChangeBehavior");
    if (setDialog)
        setDialog(dialog, kDialogScalesNothing, kDialogScalesNothing);
    if (setControl) {
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            setControl(child, kControlScalesNothing, kControlScalesNothing);
    }
}

} // namespace windows
