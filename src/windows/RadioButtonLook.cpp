/*
 * Replaces the drawing of a system radio button while leaving its behaviour to the system's own
 * window procedure. DrawRadioButtonOurselves hangs a Look on the button and puts
 * RadioButtonProcedure in front of the original procedure. Painting messages are answered here by
 * Paint; the others go to the original first, and those after which it may have drawn its own look
 * are followed by an immediate repaint. The Look lives until WM_NCDESTROY, which puts the original
 * procedure back and frees it.
 */
#include "RadioButtonLook.h"

#include "User32.h"

#include "core/DesignedWindow.h"

#include <algorithm>
#include <string>

namespace windows {
namespace {

struct Look {
    WNDPROC original;
    COLORREF text;
    // Owned by the Look and deleted with it, so every button needs a brush of its own.
    HBRUSH background;
    int dpi;
};

// Kept in the button's user data, which is the program's own: a window property would cost a call to
// Wine's server at every message the button gets.
Look* LookOf(HWND button)
{
    return reinterpret_cast<Look*>(GetWindowLongPtrW(button, GWLP_USERDATA));
}

// A GDI object selected into a device context for as long as this lives.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object)
        : m_dc(dc)
        , m_previous(SelectObject(dc, object))
    {
    }
    // Locals are destroyed in reverse order, so nested selections of brushes unwind to the object
    // the context first held.
    ~Selected() { SelectObject(m_dc, m_previous); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

void Paint(HWND button, HDC dc, const Look& look)
{
    RECT client{};
    GetClientRect(button, &client);
    FillRect(dc, &client, look.background);

    // State and cues are asked of the button at each painting, so no copy here can fall out of
    // step with the system's.
    const LRESULT state = SendMessageW(button, BM_GETSTATE, 0, 0);
    const LRESULT cues = SendMessageW(button, WM_QUERYUISTATE, 0, 0);
    const int circle = core::ScaledToDpi(core::kRadioCircleSize, look.dpi);
    // Centred in the height: a circle of 12 in a client area 20 high starts at 4.
    const int top = (client.bottom - circle) / 2;
    const int line = std::max(1, core::ScaledToDpi(1, look.dpi));
    // Outlined in the text colour, white inside (grey while pressed), the mark in the text colour.
    const HPEN outline = CreatePen(PS_SOLID | PS_INSIDEFRAME, line, look.text);
    const HBRUSH inside = CreateSolidBrush((state & BST_PUSHED) ? GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255));
    const HBRUSH mark = CreateSolidBrush(look.text);
    {
        const Selected pen(dc, outline);
        const Selected brush(dc, inside);
        Ellipse(dc, 0, top, circle, top + circle);
        if (state & BST_CHECKED) {
            const Selected markBrush(dc, mark);
            const int inset = core::ScaledToDpi(4, look.dpi);
            Ellipse(dc, inset, top + inset, circle - inset, top + circle - inset);
        }
    }
    // The block above has ended, so none of these is still selected; GDI does not delete a pen or
    // brush that is selected into a context.
    DeleteObject(mark);
    DeleteObject(inside);
    DeleteObject(outline);

    const std::wstring text = TextOf(button);
    const Selected font(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(button, WM_GETFONT, 0, 0)));
    SetTextColor(dc, look.text);
    SetBkMode(dc, TRANSPARENT);
    // Hides the underline of the access key while keyboard cues are off. Both DrawTextW calls
    // share the format, so the measured size is that of the text drawn.
    const UINT format = DT_SINGLELINE | DT_LEFT | ((cues & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0);
    RECT measured{0, 0, 0, 0};
    // Only measures: starting from an empty rectangle at 0, right and bottom become the text's
    // width and height.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    const int textLeft = circle + core::ScaledToDpi(core::kRadioCaptionGap, look.dpi);
    const int textTop = (client.bottom - measured.bottom) / 2;
    RECT textRect{textLeft, textTop, client.right, textTop + measured.bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, format);
    if ((state & BST_FOCUS) && !(cues & UISF_HIDEFOCUS)) {
        // One pixel around the text, cut at the client's right and bottom edges. DrawFocusRect
        // inverts what is there, so it relies on the background having been filled afresh above.
        RECT focus{textLeft - 1, textTop - 1, std::min<LONG>(textLeft + measured.right + 1, client.right),
                   std::min<LONG>(textTop + measured.bottom + 1, client.bottom)};
        DrawFocusRect(dc, &focus);
    }
}

bool PaintsItselfAfter(UINT message)
{
    // The system's button paints at once, not through WM_PAINT, when its state or text changes.
    switch (message) {
    case BM_SETCHECK:
    case BM_SETSTATE:
    case BM_CLICK:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    // Changes whether the focus rectangle and the underlines are shown, so both have to be drawn
    // again.
    case WM_UPDATEUISTATE:
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CAPTURECHANGED:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK RadioButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    Look* look = LookOf(button);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(button, &paint);
        Paint(button, dc, *look);
        EndPaint(button, &paint);
        return 0;
    }
    // The caller supplies the device context in wParam, so there is no BeginPaint or EndPaint
    // here.
    case WM_PRINTCLIENT:
        Paint(button, reinterpret_cast<HDC>(wParam), *look);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erasing as done: Paint fills the whole client area itself, and a separate
        // erase would only flicker.
        return 1;
    case WM_NCDESTROY: {
        // Copied out because the Look is gone before the last call, which still has to reach the
        // original procedure.
        const WNDPROC original = look->original;
        SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        SetWindowLongPtrW(button, GWLP_USERDATA, 0);
        DeleteObject(look->background);
        delete look;
        return CallWindowProcW(original, button, message, wParam, lParam);
    }
    default:
        break;
    }
    // The original runs first so that the repaint shows the new state. A click may notify a parent
    // that destroys the button, and with it the Look, so `look` must not be used after this call.
    const LRESULT result = CallWindowProcW(look->original, button, message, wParam, lParam);
    // A button not on the screen yet (checked while the window is built) is painted when it shows.
    if ((PaintsItselfAfter(message) || (message == WM_MOUSEMOVE && GetCapture() == button)) && IsWindowVisible(button))
        RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOERASE);
    return result;
}

} // namespace

void DrawRadioButtonOurselves(HWND button, COLORREF background, COLORREF text, int dpi)
{
    auto* look = new Look{nullptr, text, CreateSolidBrush(background), dpi};
    // Must come before the procedure is swapped, as RadioButtonProcedure uses the Look without
    // testing for null.
    SetWindowLongPtrW(button, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(look));
    look->original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RadioButtonProcedure)));
}

void SetRadioButtonDpi(HWND button, int dpi)
{
    // A button with no Look is left alone.
    if (Look* look = LookOf(button)) {
        look->dpi = dpi;
        InvalidateRect(button, nullptr, TRUE);
    }
}

} // namespace windows
