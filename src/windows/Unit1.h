#pragma once

// The main window on Windows: a dialog frame (IDD_FORM1 of Unit1.rc) whose controls are made from the
// description of the designed window, in pixels times the density of the screen it is on, and laid out
// again when it moves to a screen of another density. What it does is core::TForm1Handlers; this window
// shows the controls and forwards their events. Windows' dialog manager gives it the keyboard of the
// design: Tab through the tab stops (a radio group's checked button), arrows within a group, Enter on
// the focused button, Esc doing nothing.

#include "core/DesignedWindow.h"
#include "core/KeysPressedHere.h"
#include "core/TForm1Handlers.h"
#include "windows/scrolling/WheelNotches.h"

#include <windows.h>

#include <map>
#include <string>

class TForm1 : private core::TForm1Controls {
public:
    // Builds the window, hidden: the controls from the description, Timer1 armed, then FormCreate.
    TForm1();
    ~TForm1();

    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND handle() const { return m_window; }

    // Shows the window with the focus on its first control in tab order.
    void show();

    // Whether a message from the queue is one the window leaves unanswered before the dialog manager
    // sees it: a key whose press it did not take (held down since before it was shown, and its
    // repeats), or an arrow held with Shift or Ctrl on a radio button, which is not a move in its group.
    bool ignoresKey(const MSG& message);

private:
    static INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void build();
    // Makes the controls of the description at the current density; false, with m_buildError naming it,
    // when one cannot be made.
    bool createControls();
    // Where a control stands at the current density, and its size: a label's is its text's in `font`.
    RECT placeOf(const core::DesignedControl& designed, const std::wstring& text, HFONT font, HDC dc) const;
    // Places, sizes and fonts for the density `dpi`; the scroll bars go back to the start.
    void layOut(int dpi);
    // The icons, the content's size and the scroll bars' start at the current density.
    void fitContent();
    HFONT fontOfHeight(int designedHeight);
    void loadIcons();
    void placeOuterFrame();
    void drawImage1(const DRAWITEMSTRUCT& item) const;
    // The window scrolls, rather than clip its controls for good, when it is smaller than they need.
    void fitScrollBars();
    void scroll(int bar, int request);
    void turnWheel(UINT message, WPARAM wParam);
    HWND control(const core::DesignedControl& designed) const;

    // core::TForm1Controls
    bool isChecked(const trovix::Choice& choice) const override;
    void check(const trovix::Choice& choice) override;
    void setCaption(const std::string& caption) override;
    std::string clockText() const override;
    void setClockText(const std::string& text) override;
    bool startTimer1(int milliseconds) override;
    void closeWindow() override;

    core::TForm1Handlers m_handlers;
    HWND m_window = nullptr;
    HBRUSH m_windowBrush;
    int m_dpi = core::kDesignedDpi;
    HICON m_gearIcon = nullptr;
    HICON m_gearIconSmall = nullptr;
    HICON m_twoGearsIcon = nullptr;
    std::map<int, HFONT> m_fonts; // by pixel height at the current density
    windows::WheelTurns m_wheelTurns; // parts of a notch not yet scrolled
    core::KeysPressedHere m_keys;
    RECT m_simulatedFrame{};       // the frame of a change of density the tests send
    std::string m_buildError;
    SIZE m_contentSize{}; // what the controls need, from the client area's top-left corner
};

// The one main window, created at start-up.
extern TForm1* Form1;
