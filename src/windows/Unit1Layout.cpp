// TForm1's layout at a density: every control placed, sized and given its font at the screen's
// density, the icons drawn for it, the frame placed on the screen, and the picture drawn.

#include "Unit1.h"
#include "Unit1Parts.h"

#include "RadioButtonLook.h"
#include "ScreenDensity.h"
#include "User32.h"

#include "config/WindowsText.h"

#include <algorithm>

using namespace trovix;
using core::ControlKind;
using core::DesignedControl;
using core::ScaledToDpi;
using unit1::ControlId;

namespace {


// Notes whether a font found is TrueType. A named callback: 32-bit Windows calls it stdcall, which no
// lambda converts to.
int CALLBACK NoteTrueType(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM found)
{
    *reinterpret_cast<bool*>(found) |= (type & TRUETYPE_FONTTYPE) != 0;
    return 1;
}

// "MS Sans Serif" is a bitmap font of a few sizes on Windows; its TrueType twin draws every size of
// every density crisply. Where it is missing (Wine has its own "MS Sans Serif"), the design's name.
const wchar_t* FontFace()
{
    static const wchar_t* face = [] {
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        lstrcpyW(wanted.lfFaceName, L"Microsoft Sans Serif");
        bool trueType = false;
        HDC screen = GetDC(nullptr);
        EnumFontFamiliesExW(screen, &wanted, NoteTrueType, reinterpret_cast<LPARAM>(&trueType), 0);
        ReleaseDC(nullptr, screen);
        static const std::wstring designed = Utf8ToWide(core::kFontFamily);
        return trueType ? L"Microsoft Sans Serif" : designed.c_str();
    }();
    return face;
}

// `frame` where it fits the work area; moved (and if need be shrunk) into it where it does not.
RECT FittedInto(const RECT& area, RECT frame)
{
    const LONG width = std::min(frame.right - frame.left, area.right - area.left);
    const LONG height = std::min(frame.bottom - frame.top, area.bottom - area.top);
    const LONG left = std::clamp(frame.left, area.left, area.right - width);
    const LONG top = std::clamp(frame.top, area.top, area.bottom - height);
    return {left, top, left + width, top + height};
}

} // namespace



HFONT TForm1::fontOfHeight(int designedHeight)
{
    const int height = ScaledToDpi(designedHeight, m_dpi);
    HFONT& font = m_fonts[height];
    if (!font)
        font = CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, FontFace());
    return font;
}

RECT TForm1::placeOf(const DesignedControl& designed, const std::wstring& text, HFONT font, HDC dc) const
{
    const core::DesignedRect place = ScaledToDpi(core::PlaceInWindow(designed), m_dpi);
    RECT rect{place.left, place.top, place.right(), place.bottom()};
    if (designed.kind == ControlKind::Label) {
        // Labels take the size of their text, as the original's self-sizing labels do: one line, "&&"
        // shown as one ampersand.
        const HGDIOBJ previous = SelectObject(dc, font);
        RECT measured{};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_CALCRECT | DT_SINGLELINE);
        SelectObject(dc, previous);
        rect.right = rect.left + measured.right;
        rect.bottom = rect.top + measured.bottom;
    }
    return rect;
}

void TForm1::layOut(int dpi)
{
    m_dpi = dpi;
    std::map<int, HFONT> previousFonts;
    previousFonts.swap(m_fonts);

    HDC dc = GetDC(m_window);
    for (const DesignedControl& designed : core::kDesignedControls) {
        HWND window = control(designed);
        const HFONT font = designed.kind == ControlKind::Picture ? nullptr : fontOfHeight(designed.fontHeight);
        if (font)
            SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (designed.kind == ControlKind::RadioButton)
            windows::SetRadioButtonDpi(window, dpi);
        const RECT place = placeOf(designed, windows::TextOf(window), font, dc);
        SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ReleaseDC(m_window, dc);
    for (const auto& [height, font] : previousFonts)
        DeleteObject(font);
    fitContent();
}

void TForm1::fitContent()
{
    loadIcons();

    // What the controls need: the client area of the designed frame at this density.
    const LONG_PTR style = GetWindowLongPtrW(m_window, GWL_STYLE);
    const LONG_PTR extendedStyle = GetWindowLongPtrW(m_window, GWL_EXSTYLE);
    const SIZE frame = windows::FrameAround(static_cast<DWORD>(style & ~(WS_HSCROLL | WS_VSCROLL)),
                                            static_cast<DWORD>(extendedStyle), m_dpi);
    const core::DesignedRect outer = ScaledToDpi(core::kOuterFrame, m_dpi);
    m_contentSize = {outer.width - frame.cx, outer.height - frame.cy};
    for (const DesignedControl& designed : core::kDesignedControls) {
        const core::DesignedRect place = ScaledToDpi(core::PlaceInWindow(designed), m_dpi);
        m_contentSize.cx = std::max<LONG>(m_contentSize.cx, place.right());
        m_contentSize.cy = std::max<LONG>(m_contentSize.cy, place.bottom());
    }
    // The controls stand where they were designed again: so do the scroll bars.
    for (int bar : {SB_HORZ, SB_VERT})
        SetScrollPos(m_window, bar, 0, FALSE);
    InvalidateRect(m_window, nullptr, TRUE);
}

void TForm1::loadIcons()
{
    const auto load = [](int id, int size) {
        return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
    };
    for (HICON icon : {m_gearIcon, m_gearIconSmall, m_twoGearsIcon}) {
        if (icon)
            DestroyIcon(icon);
    }
    m_gearIcon = load(IDI_GEAR, windows::SystemMetricAt(SM_CXICON, m_dpi));
    m_gearIconSmall = load(IDI_GEAR, windows::SystemMetricAt(SM_CXSMICON, m_dpi));
    m_twoGearsIcon = load(IDI_TWO_GEARS, ScaledToDpi(core::kPictureSize, m_dpi));
    SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_gearIcon));
    SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_gearIconSmall));
}

void TForm1::placeOuterFrame()
{
    // The designed place, counted from the corner of the screen the window is on, at its density.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const core::DesignedRect designed = ScaledToDpi(core::kOuterFrame, m_dpi);
    RECT frame{designed.left, designed.top, designed.right(), designed.bottom()};
    if (GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        OffsetRect(&frame, monitor.rcMonitor.left, monitor.rcMonitor.top);
        frame = FittedInto(monitor.rcWork, frame);
    }
    SetWindowPos(m_window, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::drawImage1(const DRAWITEMSTRUCT& item) const
{
    // At its own size from the top-left corner: the control cuts off what does not fit.
    const int size = ScaledToDpi(core::kPictureSize, m_dpi);
    FillRect(item.hDC, &item.rcItem, m_windowBrush);
    DrawIconEx(item.hDC, item.rcItem.left, item.rcItem.top, m_twoGearsIcon, size, size, 0, nullptr, DI_NORMAL);
}
