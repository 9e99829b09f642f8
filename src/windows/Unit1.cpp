#include "Unit1.h"

#include "ErrorBox.h"
#include "resource.h"

#include "config/WindowsText.h"
#include "core/ApplicationRules.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <tuple>

using namespace trovix;

TForm1* Form1 = nullptr;

namespace {

constexpr COLORREF kSkyBlue = RGB(166, 202, 240);
constexpr COLORREF kWindowText = RGB(0, 0, 0);

// Outer frame as designed: position and size in screen pixels, title bar and borders included.
constexpr RECT kDesignedFrame{181, 142, 181 + 929, 142 + 606};

constexpr int kImageSize = 64;

// Each radio button, the choice it stands for, and the first and last button of its group.
struct RadioButton {
    Choice choice;
    int id;
    int groupFirst;
    int groupLast;
};
const RadioButton kRadioButtons[] = {
    {MotionChoice::Enable, IDC_RADIOBUTTON19, IDC_RADIOBUTTON19, IDC_RADIOBUTTON20},
    {MotionChoice::Disable, IDC_RADIOBUTTON20, IDC_RADIOBUTTON19, IDC_RADIOBUTTON20},
    {FrameSizeChoice::P2160, IDC_RADIOBUTTON23, IDC_RADIOBUTTON23, IDC_RADIOBUTTON25},
    {FrameSizeChoice::P1440, IDC_RADIOBUTTON24, IDC_RADIOBUTTON23, IDC_RADIOBUTTON25},
    {FrameSizeChoice::P1080, IDC_RADIOBUTTON25, IDC_RADIOBUTTON23, IDC_RADIOBUTTON25},
    {FrequencyChoice::Hz50, IDC_RADIOBUTTON21, IDC_RADIOBUTTON21, IDC_RADIOBUTTON22},
    {FrequencyChoice::Hz60, IDC_RADIOBUTTON22, IDC_RADIOBUTTON21, IDC_RADIOBUTTON22},
};

const RadioButton& RadioButtonFor(const Choice& choice)
{
    for (const RadioButton& button : kRadioButtons) {
        if (button.choice == choice)
            return button;
    }
    throw std::logic_error("no radio button for this choice");
}

// Character heights in pixels of the design, where they differ from the dialog's own 8 points (11 px).
struct ControlFont {
    int id;
    int height;
};
constexpr ControlFont kControlFonts[] = {
    {IDC_LABEL1, 32},        {IDC_LABEL3, 19},        {IDC_LABEL10, 19},       {IDC_LABEL11, 19},
    {IDC_LABEL12, 19},       {IDC_BUTTON1, 19},       {IDC_BUTTON2, 19},       {IDC_BUTTON3, 19},
    {IDC_EDIT1, 24},         {IDC_RADIOBUTTON19, 16}, {IDC_RADIOBUTTON20, 16}, {IDC_RADIOBUTTON23, 16},
    {IDC_RADIOBUTTON24, 16}, {IDC_RADIOBUTTON25, 16}, {IDC_RADIOBUTTON21, 16}, {IDC_RADIOBUTTON22, 16},
};

HICON LoadIconOfSize(int id, int size)
{
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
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

// The designed frame where it fits the work area of its screen; moved (and if need be shrunk) into it
// where it does not.
RECT FrameOnScreen()
{
    RECT frame = kDesignedFrame;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor))
        return frame;
    const RECT& area = monitor.rcWork;
    const LONG width = std::min(frame.right - frame.left, area.right - area.left);
    const LONG height = std::min(frame.bottom - frame.top, area.bottom - area.top);
    const LONG left = std::clamp(frame.left, area.left, area.right - width);
    const LONG top = std::clamp(frame.top, area.top, area.bottom - height);
    return {left, top, left + width, top + height};
}

} // namespace

TForm1::TForm1()
    : m_handlers(*this)
    , m_windowBrush(CreateSolidBrush(kSkyBlue))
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
    for (HFONT font : m_fonts)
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

void TForm1::build()
{
    applyDesignFonts();
    m_gearIcon = LoadIconOfSize(IDI_GEAR, GetSystemMetrics(SM_CXICON));
    m_gearIconSmall = LoadIconOfSize(IDI_GEAR, GetSystemMetrics(SM_CXSMICON));
    m_twoGearsIcon = LoadIconOfSize(IDI_TWO_GEARS, kImageSize);
    SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_gearIcon));
    SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_gearIconSmall));
    SetDlgItemTextW(m_window, IDC_EDIT1, Utf8ToWide(core::kClockBeforeFirstTick).c_str());

    // Armed while the window is built, before FormCreate; ticks come once the message loop runs.
    if (!SetTimer(m_window, IDT_TIMER1, core::kClockIntervalMs, nullptr)) {
        // Nothing may be thrown through Windows' own code: the constructor throws it.
        m_buildError = "Error reading Timer1.OnTimer: Not enough timers available";
        return;
    }
    core::RunGuarded([this] { m_handlers.FormCreate(); }, windows::ShowErrorBox);

    // What the controls need: the client area as designed.
    RECT client{};
    GetClientRect(m_window, &client);
    m_contentSize = {client.right, client.bottom};
    placeOuterFrame();
    fitScrollBars();
}

void TForm1::applyDesignFonts()
{
    for (const ControlFont& control : kControlFonts) {
        HFONT font = CreateFontW(-control.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
        m_fonts.push_back(font);
        SendDlgItemMessageW(m_window, control.id, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    sizeLabelsToTheirText();
}

void TForm1::sizeLabelsToTheirText()
{
    HDC dc = GetDC(m_window);
    for (int id : {IDC_LABEL1, IDC_LABEL3, IDC_LABEL10, IDC_LABEL11, IDC_LABEL12}) {
        HWND label = GetDlgItem(m_window, id);
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(label)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(label, text.data(), static_cast<int>(text.size()))));
        const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
        RECT size{};
        // As the label draws it: one line, "&&" shown as one ampersand.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &size, DT_CALCRECT | DT_SINGLELINE);
        SelectObject(dc, previous);
        SetWindowPos(label, nullptr, 0, 0, size.right, size.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ReleaseDC(m_window, dc);
}

void TForm1::placeOuterFrame()
{
    const RECT frame = FrameOnScreen();
    SetWindowPos(m_window, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::fitScrollBars()
{
    RECT client{};
    GetClientRect(m_window, &client);
    for (const auto& [bar, content, page] : {std::tuple{SB_HORZ, m_contentSize.cx, client.right},
                                             std::tuple{SB_VERT, m_contentSize.cy, client.bottom}}) {
        const int before = ScrollBarState(m_window, bar).nPos;
        // A page as large as the range hides the bar.
        SCROLLINFO range = ScrollBarState(m_window, bar);
        range.fMask = SIF_RANGE | SIF_PAGE;
        range.nMin = 0;
        range.nMax = content - 1;
        range.nPage = static_cast<UINT>(std::max<LONG>(page, 0));
        SetScrollInfo(m_window, bar, &range, TRUE);
        // Growing the window may have pulled the position back.
        ScrollControls(m_window, bar, before - ScrollBarState(m_window, bar).nPos);
    }
}

void TForm1::scroll(int bar, int request)
{
    constexpr int kLine = 16;
    SCROLLINFO state = ScrollBarState(m_window, bar);
    const int before = state.nPos;
    switch (request) {
    case SB_LINEUP: state.nPos -= kLine; break;
    case SB_LINEDOWN: state.nPos += kLine; break;
    case SB_PAGEUP: state.nPos -= static_cast<int>(state.nPage); break;
    case SB_PAGEDOWN: state.nPos += static_cast<int>(state.nPage); break;
    case SB_THUMBTRACK: state.nPos = state.nTrackPos; break;
    case SB_TOP: state.nPos = state.nMin; break;
    case SB_BOTTOM: state.nPos = state.nMax; break;
    default: return;
    }
    state.fMask = SIF_POS;
    SetScrollInfo(m_window, bar, &state, TRUE);
    // Windows has kept the position within the range.
    ScrollControls(m_window, bar, before - ScrollBarState(m_window, bar).nPos);
}

void TForm1::drawImage1(const DRAWITEMSTRUCT& item) const
{
    // At its own size from the top-left corner: the control cuts off what does not fit.
    FillRect(item.hDC, &item.rcItem, m_windowBrush);
    DrawIconEx(item.hDC, item.rcItem.left, item.rcItem.top, m_twoGearsIcon, kImageSize, kImageSize, 0, nullptr,
               DI_NORMAL);
}

INT_PTR TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto guarded = [](const std::function<void()>& handler) {
        core::RunGuarded(handler, windows::ShowErrorBox);
        return TRUE;
    };
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        switch (LOWORD(wParam)) {
        case IDC_BUTTON1:
            return guarded([this] { m_handlers.Button1Click(); });
        case IDC_BUTTON2:
            return guarded([this] { m_handlers.Button2Click(); });
        case IDC_BUTTON3:
            return guarded([this] { m_handlers.Button3Click(); });
        case IDOK:     // Enter where no push button has the focus: there is no default button
        case IDCANCEL: // Esc: there is no cancel button
            return TRUE;
        }
        return FALSE;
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
    case WM_VSCROLL:
        scroll(SB_VERT, LOWORD(wParam));
        return TRUE;
    case WM_DESTROY:
        KillTimer(m_window, IDT_TIMER1);
        PostQuitMessage(0);
        return FALSE;
    case WM_DRAWITEM:
        if (wParam == IDC_IMAGE1) {
            drawImage1(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return FALSE;
    case WM_CTLCOLORDLG:
        return reinterpret_cast<INT_PTR>(m_windowBrush);
    case WM_CTLCOLORSTATIC: // labels, radio buttons and group boxes take the window's colour
    case WM_CTLCOLORBTN: {
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, kSkyBlue);
        SetTextColor(dc, kWindowText);
        return reinterpret_cast<INT_PTR>(m_windowBrush);
    }
    }
    return FALSE;
}

bool TForm1::isChecked(const Choice& choice) const
{
    return IsDlgButtonChecked(m_window, RadioButtonFor(choice).id) == BST_CHECKED;
}

void TForm1::check(const Choice& choice)
{
    const RadioButton& button = RadioButtonFor(choice);
    CheckRadioButton(m_window, button.groupFirst, button.groupLast, button.id);
}

void TForm1::setCaption(const std::string& caption)
{
    SetWindowTextW(m_window, Utf8ToWide(caption).c_str());
}

std::string TForm1::clockText() const
{
    HWND edit = GetDlgItem(m_window, IDC_EDIT1);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return WideToUtf8(text);
}

void TForm1::setClockText(const std::string& text)
{
    SetDlgItemTextW(m_window, IDC_EDIT1, Utf8ToWide(text).c_str());
}

void TForm1::closeWindow()
{
    DestroyWindow(m_window);
}
