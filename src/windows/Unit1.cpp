// TForm1, the form: its controls made from the description, the window shown, and its messages sent
// on to the handlers. Its layout at a density is Unit1Layout.cpp, its scrolling Unit1Scrolling.cpp.

#include "Unit1.h"
#include "Unit1Parts.h"

#include "ErrorBox.h"
#include "RadioButtonLook.h"
#include "ScreenDensity.h"
#include "User32.h"

#include "config/WindowsText.h"
#include "core/ApplicationRules.h"

#include <functional>
#include <stdexcept>

using namespace trovix;
using core::ControlKind;
using core::DesignedControl;
using unit1::ControlId;
using windows::TextOf;
using unit1::kWindowColour;
using unit1::kWindowText;

TForm1* Form1 = nullptr;

namespace {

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

} // namespace

TForm1::TForm1()
    : m_handlers(*this)
    , m_windowBrush(CreateSolidBrush(kWindowColour))
{
    core::RequireARadioButtonForEveryChoice();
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
    // The focus on the first control in tab order, by the dialog manager (so that a push button becomes
    // the default), before the window shows: the first key a user presses on seeing it goes there, and
    // the window is first drawn with its focus mark.
    if (HWND first = GetNextDlgTabItem(m_window, nullptr, FALSE))
        SendMessageW(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    ShowWindow(m_window, SW_SHOWNORMAL);
}

bool TForm1::ignoresKey(const MSG& message)
{
    if (message.hwnd != m_window && !IsChild(m_window, message.hwnd))
        return false;
    // The key as Windows numbers it; the previous-state bit is set on an auto-repeat.
    const int key = static_cast<int>(message.wParam);
    const bool repeat = (message.lParam & (1 << 30)) != 0;
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!m_keys.down(key, repeat))
            return true;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return !m_keys.up(key);
    }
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
    m_dpi = windows::DpiOf(m_window);
    // The frame is placed while it is empty: moved with its controls in it, it costs Wine more.
    placeOuterFrame();
    if (!createControls())
        return; // the constructor says which control could not be made
    windows::KeepWindowsFromRescaling(m_window);
    fitContent();

    // Armed while the window is built, before FormCreate; ticks come once the message loop runs.
    try {
        m_handlers.StartTimer1();
    } catch (const std::exception& error) {
        // Nothing may be thrown through Windows' own code: the constructor throws it.
        m_buildError = error.what();
        return;
    }
    core::RunGuarded([this] { m_handlers.FormCreate(); }, windows::ShowErrorBox);
    fitScrollBars();
}

bool TForm1::createControls()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    HDC dc = GetDC(m_window);
    for (const DesignedControl& designed : core::kDesignedControls) {
        const auto [className, style] = ClassAndStyleOf(designed);
        const DWORD extendedStyle = designed.kind == ControlKind::Edit ? WS_EX_CLIENTEDGE : 0;
        const std::wstring text = Utf8ToWide(std::string(designed.text));
        const HFONT font = designed.kind == ControlKind::Picture ? nullptr : fontOfHeight(designed.fontHeight);
        // Made where they stand at this density, in the description's order, which is the tab order: each
        // control placed once costs less at start than made and then moved.
        const RECT place = placeOf(designed, text, font, dc);
        HWND created = CreateWindowExW(extendedStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                                       place.left, place.top, place.right - place.left, place.bottom - place.top,
                                       m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(designed))),
                                       instance, nullptr);
        if (!created) {
            ReleaseDC(m_window, dc);
            m_buildError = "Cannot make the window's control " + std::string(designed.name);
            return false;
        }
        if (font)
            SendMessageW(created, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (designed.kind == ControlKind::RadioButton)
            windows::DrawRadioButtonOurselves(created, kWindowColour, kWindowText, m_dpi);
    }
    ReleaseDC(m_window, dc);
    return true;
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
    case WM_MOUSEHWHEEL:
        turnWheel(message, wParam);
        return TRUE;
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
    // As CheckRadioButton does, but only to the buttons it would change: each check changes the
    // button's style (the tab stop goes to the checked one), which Wine takes to its server.
    for (int id = first; id <= last; ++id) {
        const bool checked = id == ControlId(button);
        HWND radioButton = GetDlgItem(m_window, id);
        const bool tabStop = (GetWindowLongPtrW(radioButton, GWL_STYLE) & WS_TABSTOP) != 0;
        if (tabStop != checked || (IsDlgButtonChecked(m_window, id) == BST_CHECKED) != checked)
            SendMessageW(radioButton, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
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

bool TForm1::startTimer1(int milliseconds)
{
    // A timer of the same window and number is replaced, so there is one tick at a time.
    return SetTimer(m_window, IDT_TIMER1, static_cast<UINT>(milliseconds), nullptr) != 0;
}

void TForm1::closeWindow()
{
    DestroyWindow(m_window);
}
