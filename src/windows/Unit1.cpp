#include "Unit1.h"

#include "ErrorBox.h"
#include "RadioButtonLook.h"
#include "ScreenDensity.h"
#include "resource.h"

#include "config/WindowsText.h"
#include "core/ApplicationRules.h"
#include "core/ScrollLayout.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <tuple>

using namespace trovix;
using core::ControlKind;
using core::DesignedControl;
using core::ScaledToDpi;

TForm1* Form1 = nullptr;

namespace {

constexpr COLORREF kWindowColour = RGB(core::kWindowColourRed, core::kWindowColourGreen, core::kWindowColourBlue);
constexpr COLORREF kWindowText = RGB(0, 0, 0);

// How far a click on a scroll bar's arrow moves, at 96 dpi.
constexpr int kScrollLine = 16;

// Windows 10's automatic rescaling of dialogs and their controls on a change of density, which would
// come on top of the program's own (user32, 1703 and later).
constexpr DWORD kDialogScalesNothing = 0x0001;        // DDC_DISABLE_ALL
constexpr DWORD kControlScalesNothing = 0x0001 | 0x0002; // DCDC_DISABLE_FONTUPDATE | DCDC_DISABLE_RELAYOUT

template <typename Function>
Function User32Function(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

void KeepWindowsFromRescaling(HWND dialog)
{
    using DialogBehaviour = BOOL(WINAPI*)(HWND, DWORD, DWORD);
    static const auto setDialog = User32Function<DialogBehaviour>("SetDialogDpiChangeBehavior");
    static const auto setControl = User32Function<DialogBehaviour>("SetDialogControlDpiChangeBehavior");
    if (setDialog)
        setDialog(dialog, kDialogScalesNothing, kDialogScalesNothing);
    if (setControl) {
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            setControl(child, kControlScalesNothing, kControlScalesNothing);
    }
}

int ControlId(const DesignedControl& designed)
{
    return IDC_FIRST_CONTROL + static_cast<int>(&designed - core::kDesignedControls.data());
}

// The first and last identifier of the radio group `button` belongs to: the buttons of its group box.
std::pair<int, int> GroupOf(const DesignedControl& button)
{
    int first = 0;
    int last = 0;
    for (const DesignedControl& designed : core::kDesignedControls) {
        if (designed.kind == ControlKind::RadioButton && designed.parent == button.parent) {
            if (!first)
                first = ControlId(designed);
            last = ControlId(designed);
        }
    }
    return {first, last};
}

std::pair<const wchar_t*, DWORD> ClassAndStyleOf(const DesignedControl& designed)
{
    // WS_GROUP marks where each arrow-key group starts; the first control starts one so that the last
    // group ends with the list instead of wrapping into the labels.
    const DWORD firstOfWindow = &designed == core::kDesignedControls.data() ? WS_GROUP : 0;
    switch (designed.kind) {
    case ControlKind::Label: return {L"STATIC", SS_LEFTNOWORDWRAP | firstOfWindow};
    case ControlKind::Picture: return {L"STATIC", SS_OWNERDRAW | firstOfWindow};
    case ControlKind::PushButton: return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP};
    case ControlKind::Edit: return {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP};
    case ControlKind::GroupBox: return {L"BUTTON", BS_GROUPBOX | WS_GROUP};
    case ControlKind::RadioButton:
        return {L"BUTTON", BS_AUTORADIOBUTTON | (designed.tabOrder == 0 ? WS_GROUP | WS_TABSTOP : 0)};
    }
    return {L"STATIC", 0};
}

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

// `frame` where it fits the work area; moved (and if need be shrunk) into it where it does not.
RECT FittedInto(const RECT& area, RECT frame)
{
    const LONG width = std::min(frame.right - frame.left, area.right - area.left);
    const LONG height = std::min(frame.bottom - frame.top, area.bottom - area.top);
    const LONG left = std::clamp(frame.left, area.left, area.right - width);
    const LONG top = std::clamp(frame.top, area.top, area.bottom - height);
    return {left, top, left + width, top + height};
}

std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

TForm1::TForm1()
    : m_handlers(*this)
    , m_windowBrush(CreateSolidBrush(kWindowColour))
{
    CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_FORM1), nullptr, DialogProcedure,
                       reinterpret_cast<LPARAM>(this));
    if (!m_window)
        throw std::runtime_error("Cannot create the main window");
    if (!m_buildError.empty())
        throw std::runtime_error(m_buildError);
}

TForm1::~TForm1()
{
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
    for (const auto& [height, font] : m_fonts)
        DeleteObject(font);
    DeleteObject(m_windowBrush);
    for (HICON icon : {m_gearIcon, m_gearIconSmall, m_twoGearsIcon}) {
        if (icon)
            DestroyIcon(icon);
    }
}

void TForm1::show()
{
    ShowWindow(m_window, SW_SHOWNORMAL);
    // The first control in tab order, by the dialog manager, so that a push button becomes the default.
    if (HWND first = GetNextDlgTabItem(m_window, nullptr, FALSE))
        SendMessageW(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
}

bool TForm1::IsIgnoredKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return false; // Alt comes as WM_SYSKEYDOWN, which the dialog manager does not move with
    const bool arrow = message.wParam == VK_LEFT || message.wParam == VK_RIGHT || message.wParam == VK_UP
                       || message.wParam == VK_DOWN;
    const bool held = GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0;
    const bool radioButton = (GetWindowLongPtrW(message.hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
    return arrow && held && radioButton && message.hwnd == GetFocus();
}

INT_PTR CALLBACK TForm1::DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* form = reinterpret_cast<TForm1*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        form->m_window = window;
        form->build();
        return FALSE; // the focus is set when the window is shown
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, DWLP_USER));
    return form ? form->handleMessage(message, wParam, lParam) : FALSE;
}

HWND TForm1::control(const DesignedControl& designed) const
{
    return GetDlgItem(m_window, ControlId(designed));
}

void TForm1::build()
{
    SetWindowTextW(m_window, Utf8ToWide(core::kCaptionAtStart).c_str());
    createControls();
    KeepWindowsFromRescaling(m_window);
    layOut(windows::DpiOf(m_window));

    // Armed while the window is built, before FormCreate; ticks come once the message loop runs.
    if (!SetTimer(m_window, IDT_TIMER1, core::kClockIntervalMs, nullptr)) {
        // Nothing may be thrown through Windows' own code: the constructor throws it.
        m_buildError = "Error reading Timer1.OnTimer: Not enough timers available";
        return;
    }
    core::RunGuarded([this] { m_handlers.FormCreate(); }, windows::ShowErrorBox);

    placeOuterFrame();
    fitScrollBars();
}

void TForm1::createControls()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const DesignedControl& designed : core::kDesignedControls) {
        const auto [className, style] = ClassAndStyleOf(designed);
        const DWORD extendedStyle = designed.kind == ControlKind::Edit ? WS_EX_CLIENTEDGE : 0;
        // Created in the description's order, which is the tab order; placed by layOut().
        HWND created = CreateWindowExW(extendedStyle, className, Utf8ToWide(std::string(designed.text)).c_str(),
                                       WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(designed))), instance,
                                       nullptr);
        if (created && designed.kind == ControlKind::RadioButton)
            windows::DrawRadioButtonOurselves(created, kWindowColour, kWindowText, core::kDesignedDpi);
    }
}

HFONT TForm1::fontOfHeight(int designedHeight)
{
    const int height = ScaledToDpi(designedHeight, m_dpi);
    HFONT& font = m_fonts[height];
    if (!font)
        font = CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, FontFace());
    return font;
}

void TForm1::layOut(int dpi)
{
    m_dpi = dpi;
    std::map<int, HFONT> previousFonts;
    previousFonts.swap(m_fonts);

    HDC dc = GetDC(m_window);
    for (const DesignedControl& designed : core::kDesignedControls) {
        HWND window = control(designed);
        const core::DesignedRect place = ScaledToDpi(core::PlaceInWindow(designed), dpi);
        SIZE size{place.width, place.height};
        if (designed.kind != ControlKind::Picture) {
            const HFONT font = fontOfHeight(designed.fontHeight);
            SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            if (designed.kind == ControlKind::Label) {
                // Labels take the size of their text, as the original's self-sizing labels do: one line,
                // "&&" shown as one ampersand.
                const std::wstring text = TextOf(window);
                const HGDIOBJ previous = SelectObject(dc, font);
                RECT measured{};
                DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_CALCRECT | DT_SINGLELINE);
                SelectObject(dc, previous);
                size = {measured.right, measured.bottom};
            }
        }
        if (designed.kind == ControlKind::RadioButton)
            windows::SetRadioButtonDpi(window, dpi);
        SetWindowPos(window, nullptr, place.left, place.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ReleaseDC(m_window, dc);
    for (const auto& [height, font] : previousFonts)
        DeleteObject(font);
    loadIcons();

    // What the controls need: the client area of the designed frame at this density.
    const LONG_PTR style = GetWindowLongPtrW(m_window, GWL_STYLE);
    const LONG_PTR extendedStyle = GetWindowLongPtrW(m_window, GWL_EXSTYLE);
    const SIZE frame = windows::FrameAround(static_cast<DWORD>(style & ~(WS_HSCROLL | WS_VSCROLL)),
                                            static_cast<DWORD>(extendedStyle), dpi);
    const core::DesignedRect outer = ScaledToDpi(core::kOuterFrame, dpi);
    m_contentSize = {outer.width - frame.cx, outer.height - frame.cy};
    for (const DesignedControl& designed : core::kDesignedControls) {
        const core::DesignedRect place = ScaledToDpi(core::PlaceInWindow(designed), dpi);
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

void TForm1::fitScrollBars()
{
    // The client area as it would be without scroll bars, and which bars the content then needs: one
    // bar may take the room that makes the other necessary.
    RECT client{};
    GetClientRect(m_window, &client);
    const LONG_PTR style = GetWindowLongPtrW(m_window, GWL_STYLE);
    const int verticalBar = windows::SystemMetricAt(SM_CXVSCROLL, m_dpi);
    const int horizontalBar = windows::SystemMetricAt(SM_CYHSCROLL, m_dpi);
    const core::Size room{client.right + ((style & WS_VSCROLL) ? verticalBar : 0),
                          client.bottom + ((style & WS_HSCROLL) ? horizontalBar : 0)};
    const core::ScrollBars bars = core::ScrollBarsFor({m_contentSize.cx, m_contentSize.cy}, room, {verticalBar, horizontalBar});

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
    state.nPos = core::ScrollPositionWithin(requested, state.nMax + 1, static_cast<int>(state.nPage));
    state.fMask = SIF_POS;
    SetScrollInfo(m_window, bar, &state, TRUE);
    ScrollControls(m_window, bar, before - state.nPos);
}

void TForm1::drawImage1(const DRAWITEMSTRUCT& item) const
{
    // At its own size from the top-left corner: the control cuts off what does not fit.
    const int size = ScaledToDpi(core::kPictureSize, m_dpi);
    FillRect(item.hDC, &item.rcItem, m_windowBrush);
    DrawIconEx(item.hDC, item.rcItem.left, item.rcItem.top, m_twoGearsIcon, size, size, 0, nullptr, DI_NORMAL);
}

INT_PTR TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto guarded = [](const std::function<void()>& handler) {
        core::RunGuarded(handler, windows::ShowErrorBox);
        return TRUE;
    };
    // A change of density as Windows would send it, for the tests: Wine never sends WM_DPICHANGED, and
    // another process cannot pass the suggested frame's address. The frame comes first, an edge in each
    // half of the two parameters, and is held here until the density comes.
    static const UINT simulatedFrame = RegisterWindowMessageW(L"Trovix.SimulateSuggestedFrame");
    static const UINT simulatedDpiChange = RegisterWindowMessageW(L"Trovix.SimulateDpiChange");
    if (message == simulatedFrame) {
        m_simulatedFrame = {static_cast<short>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam)),
                            static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        return TRUE;
    }
    if (message == simulatedDpiChange)
        return SendMessageW(m_window, WM_DPICHANGED, wParam, reinterpret_cast<LPARAM>(&m_simulatedFrame));
    switch (message) {
    case WM_COMMAND: {
        if (HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        const int id = LOWORD(wParam);
        if (id == IDOK || id == IDCANCEL) // Enter where no push button has the focus, Esc: nothing
            return TRUE;
        const DesignedControl& button1 = core::DesignedControlNamed("Button1");
        const DesignedControl& button2 = core::DesignedControlNamed("Button2");
        const DesignedControl& button3 = core::DesignedControlNamed("Button3");
        if (id == ControlId(button1))
            return guarded([this] { m_handlers.Button1Click(); });
        if (id == ControlId(button2))
            return guarded([this] { m_handlers.Button2Click(); });
        if (id == ControlId(button3))
            return guarded([this] { m_handlers.Button3Click(); });
        return FALSE;
    }
    case WM_TIMER:
        if (wParam == IDT_TIMER1)
            return guarded([this] { m_handlers.Timer1Timer(); });
        return FALSE;
    case WM_CLOSE:
        closeWindow();
        return TRUE;
    case WM_SIZE:
        if (m_contentSize.cx > 0)
            fitScrollBars();
        return FALSE;
    case WM_HSCROLL:
        scroll(SB_HORZ, LOWORD(wParam));
        return TRUE;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        // Each notch of the wheel, as Windows counts them, moves as far as the user set (three lines).
        UINT lines = 3;
        SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        // Smooth wheels and touchpads send parts of a notch, added up until they make one.
        const int notches = m_wheelTurns.take(message == WM_MOUSEHWHEEL ? core::WheelTurns::Wheel::Tilted
                                                                        : core::WheelTurns::Wheel::Turned,
                                              GET_WHEEL_DELTA_WPARAM(wParam), WHEEL_DELTA);
        // A tilt of the wheel, or a turn with Shift held, goes sideways.
        const bool horizontal = message == WM_MOUSEHWHEEL || (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT);
        // Up for a wheel turned away from the user; right for one tilted right, left for Shift and a turn away.
        const int request = (notches > 0) == (message == WM_MOUSEHWHEEL) ? SB_LINEDOWN : SB_LINEUP;
        for (int step = 0; step < std::abs(notches) * static_cast<int>(std::min<UINT>(lines, 100)); ++step)
            scroll(horizontal ? SB_HORZ : SB_VERT, request);
        return TRUE;
    }
    case WM_VSCROLL:
        scroll(SB_VERT, LOWORD(wParam));
        return TRUE;
    case WM_DPICHANGED: {
        // Moved to a screen of another density: everything at the new one, in the frame Windows suggests.
        layOut(HIWORD(wParam));
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(m_window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        fitScrollBars();
        return TRUE;
    }
    case WM_DESTROY:
        KillTimer(m_window, IDT_TIMER1);
        PostQuitMessage(0);
        return FALSE;
    case WM_DRAWITEM:
        if (wParam == static_cast<WPARAM>(ControlId(core::DesignedControlNamed("Image1")))) {
            drawImage1(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return FALSE;
    case WM_CTLCOLORDLG:
        return reinterpret_cast<INT_PTR>(m_windowBrush);
    case WM_CTLCOLORSTATIC: // labels and group boxes take the window's colour
    case WM_CTLCOLORBTN: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, kWindowColour);
        SetTextColor(dc, kWindowText);
        return reinterpret_cast<INT_PTR>(m_windowBrush);
    }
    }
    return FALSE;
}

bool TForm1::isChecked(const Choice& choice) const
{
    return IsDlgButtonChecked(m_window, ControlId(core::RadioButtonFor(choice))) == BST_CHECKED;
}

void TForm1::check(const Choice& choice)
{
    const DesignedControl& button = core::RadioButtonFor(choice);
    const auto [first, last] = GroupOf(button);
    CheckRadioButton(m_window, first, last, ControlId(button));
}

void TForm1::setCaption(const std::string& caption)
{
    SetWindowTextW(m_window, Utf8ToWide(caption).c_str());
}

std::string TForm1::clockText() const
{
    return WideToUtf8(TextOf(GetDlgItem(m_window, ControlId(core::DesignedControlNamed("Edit1")))));
}

void TForm1::setClockText(const std::string& text)
{
    SetDlgItemTextW(m_window, ControlId(core::DesignedControlNamed("Edit1")), Utf8ToWide(text).c_str());
}

void TForm1::closeWindow()
{
    DestroyWindow(m_window);
}
