// TForm1's scrolling: the window scrolls, rather than clip its controls for good, when it is smaller than
// they need; with its scroll bars, and with the mouse's wheels.

#include "Unit1.h"

#include "ScreenDensity.h"

#include "windows/scrolling/ScrollLayout.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

using core::ScaledToDpi;

namespace {

// How far a click on a scroll bar's arrow moves, at 96 dpi.
constexpr int kScrollLine = 16;

SCROLLINFO ScrollBarState(HWND window, int bar)
{
    SCROLLINFO state{};
    state.cbSize = sizeof state;
    state.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &state);
    return state;
}

// Moves every control by `distance` pixels along the scroll bar's direction.
void ScrollControls(HWND window, int bar, int distance)
{
    if (distance != 0)
        ScrollWindowEx(window, bar == SB_HORZ ? distance : 0, bar == SB_VERT ? distance : 0, nullptr, nullptr, nullptr,
                       nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

} // namespace

void TForm1::fitScrollBars()
{
    // The client area as it would be without scroll bars, and which bars the content then needs: one
    // bar may take the room that makes the other necessary.
    RECT client{};
    GetClientRect(m_window, &client);
    const LONG_PTR style = GetWindowLongPtrW(m_window, GWL_STYLE);
    const int verticalBar = windows::SystemMetricAt(SM_CXVSCROLL, m_dpi);
    const int horizontalBar = windows::SystemMetricAt(SM_CYHSCROLL, m_dpi);
    const windows::Size room{client.right + ((style & WS_VSCROLL) ? verticalBar : 0),
                          client.bottom + ((style & WS_HSCROLL) ? horizontalBar : 0)};
    const windows::ScrollBars bars = windows::ScrollBarsFor({m_contentSize.cx, m_contentSize.cy}, room, {verticalBar, horizontalBar});

    for (const auto& [bar, content, page] : {std::tuple{SB_HORZ, m_contentSize.cx, bars.page.width},
                                              std::tuple{SB_VERT, m_contentSize.cy, bars.page.height}}) {
        const int before = ScrollBarState(m_window, bar).nPos;
        // A page as large as the range hides the bar.
        SCROLLINFO range = ScrollBarState(m_window, bar);
        range.fMask = SIF_RANGE | SIF_PAGE;
        range.nMin = 0;
        range.nMax = content - 1;
        range.nPage = static_cast<UINT>(std::max<LONG>(page, 0));
        SetScrollInfo(m_window, bar, &range, TRUE);
        // Growing the window may have pulled the position back. The controls' parts that the grown
        // window uncovers were outside it when they were last drawn: Wine leaves them blank unless all
        // is drawn again.
        const int after = ScrollBarState(m_window, bar).nPos;
        if (after != before) {
            ScrollControls(m_window, bar, before - after);
            RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
    }
}

void TForm1::scroll(int bar, int request)
{
    const int line = ScaledToDpi(kScrollLine, m_dpi);
    SCROLLINFO state = ScrollBarState(m_window, bar);
    const int before = state.nPos;
    int requested = before;
    switch (request) {
    case SB_LINEUP: requested -= line; break;
    case SB_LINEDOWN: requested += line; break;
    case SB_PAGEUP: requested -= static_cast<int>(state.nPage); break;
    case SB_PAGEDOWN: requested += static_cast<int>(state.nPage); break;
    case SB_THUMBTRACK: requested = state.nTrackPos; break;
    case SB_TOP: requested = state.nMin; break;
    case SB_BOTTOM: requested = state.nMax; break;
    default: return;
    }
    // The controls move by what the range allows, not by what was asked: at its end, not at all.
    state.nPos = windows::ScrollPositionWithin(requested, state.nMax + 1, static_cast<int>(state.nPage));
    state.fMask = SIF_POS;
    SetScrollInfo(m_window, bar, &state, TRUE);
    ScrollControls(m_window, bar, before - state.nPos);
}

void TForm1::turnWheel(UINT message, WPARAM wParam)
{
    // Each notch of the wheel, as Windows counts them, moves as far as the user set (three lines).
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // Smooth wheels and touchpads send parts of a notch, added up until they make one.
    const int notches = m_wheelTurns.take(message == WM_MOUSEHWHEEL ? windows::WheelTurns::Wheel::Tilted
                                                                    : windows::WheelTurns::Wheel::Turned,
                                          GET_WHEEL_DELTA_WPARAM(wParam), WHEEL_DELTA);
    // A tilt of the wheel, or a turn with Shift held, goes sideways.
    const bool horizontal = message == WM_MOUSEHWHEEL || (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT);
    // Up for a wheel turned away from the user; right for one tilted right, left for Shift and a turn away.
    const int request = (notches > 0) == (message == WM_MOUSEHWHEEL) ? SB_LINEDOWN : SB_LINEUP;
    for (int step = 0; step < std::abs(notches) * static_cast<int>(std::min<UINT>(lines, 100)); ++step)
        scroll(horizontal ? SB_HORZ : SB_VERT, request);
}
