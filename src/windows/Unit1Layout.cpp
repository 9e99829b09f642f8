// TForm1's layout at a density: every control placed, sized and given its font at the screen's
// density, the icons drawn for it, the frame placed on the screen, and the picture drawn.

#include "Unit1.h"
#include "Unit1Parts.h"

#include "RadioButtonLook.h"
#include "ScreenDensity.h"
#include "User32.h"

#include "config/WindowsText.h"

#include <algorithm>
#include <set>
#include <string>

using namespace trovix;
using core::ControlKind;
using core::DesignedControl;
using core::ScaledToDpi;
using unit1::ControlId;

namespace {


// What the font mapper has of a face: an outline font, and the character heights of its bitmap sizes.
struct FaceFound {
    std::wstring name;
    bool outline = false;
    std::set<int> bitmapHeights;
};

// Notes each font of the face. A named callback: 32-bit Windows calls it stdcall, which no lambda
// converts to.
int CALLBACK NoteFont(const LOGFONTW*, const TEXTMETRICW* metrics, DWORD type, LPARAM found)
{
    auto& face = *reinterpret_cast<FaceFound*>(found);
    if (type & RASTER_FONTTYPE)
        face.bitmapHeights.insert(metrics->tmHeight - metrics->tmInternalLeading);
    else
        face.outline = true;
    return 1;
}

FaceFound Enumerated(const std::wstring& name)
{
    FaceFound face{name, false, {}};
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, name.c_str(), LF_FACESIZE);
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, NoteFont, reinterpret_cast<LPARAM>(&face), 0);
    ReleaseDC(nullptr, screen);
    return face;
}

// "MS Sans Serif" is a bitmap font of a few sizes on Windows; its TrueType twin, which every Windows has,
// draws every size of every density crisply. Where the twin is missing (Wine), the design's face: Wine 8
// finds none of that name and gives a TrueType stand-in, Wine 10 its bitmap sserife.fon (11, 13 and 16
// pixels high).
const FaceFound& FaceToDrawWith()
{
    static const FaceFound face = [] {
        FaceFound twin = Enumerated(L"Microsoft Sans Serif");
        return twin.outline ? twin : Enumerated(Utf8ToWide(core::kFontFamily));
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
    if (!font) {
        const FaceFound& face = FaceToDrawWith();
        // A bitmap font is drawn as designed only at its own sizes: at another the mapper gives a smaller
        // one, or one stretched by a whole factor (coarse letters, spread apart). There it is asked for a
        // TrueType font only: the face's own where it has one, else the nearest the mapper finds.
        const bool ownBitmapSize = face.bitmapHeights.count(height) != 0;
        font = CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           ownBitmapSize ? OUT_DEFAULT_PRECIS : OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.name.c_str());
    }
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
