#pragma once

// What the main window does, once for every front-end: restore the last choices when it is created,
// write the configuration or leave on the three buttons, and show the clock on each tick. Each
// front-end's window implements TForm1Controls and forwards its events to TForm1Handlers, inside the
// guard (core::RunGuarded).

#include "config/DeviceSettings.h"
#include "core/ClockTicks.h"
#include "core/DesignedWindow.h"
#include "core/FolderReading.h"
#include "core/WindowDecisions.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace core {

// What building the window says when the system has no timer to give Timer1.
inline constexpr char kNoTimerForTimer1[] = "Error reading Timer1.OnTimer: Not enough timers available";

// What the handlers need of the window. The radio buttons are the only store of the user's choices.
class TForm1Controls {
public:
    // Whether the radio button that stands for `choice` is checked.
    virtual bool isChecked(const trovix::Choice& choice) const = 0;
    // Checks the radio button that stands for `choice`, unchecking the others of its group.
    virtual void check(const trovix::Choice& choice) = 0;
    virtual void setCaption(const std::string& caption) = 0;
    virtual std::string clockText() const = 0;
    virtual void setClockText(const std::string& text) = 0;
    // Asks for Timer1's next tick in `milliseconds`, in place of any tick asked for before; false when
    // the system has no timer to give.
    virtual bool startTimer1(int milliseconds) = 0;
    // Closes the main window, which ends the program.
    virtual void closeWindow() = 0;

protected:
    ~TForm1Controls() = default;
};

class TForm1Handlers {
public:
    // `clock` is read once for each stamp; each file written is reported as one line on `report`.
    explicit TForm1Handlers(TForm1Controls& controls,
                            std::function<trovix::ClockInstant()> clock = trovix::ReadSystemClock,
                            std::ostream* report = nullptr);

    // Checks the defaults, then the saved choices, and retitles after a restore; first completes a write
    // that was stopped between its two files, and says when the two files disagree.
    void FormCreate();
    // The commands write only over saved choices the window shows: where the folder holds others now (a
    // copy wrote there since, or the start read it while another copy held it), they are shown as at
    // start, and nothing is written until the next press. Once the window is closing, a command does
    // nothing: each runs at most once.
    void Button1Click(); // "Create configuration file": writes the choices as checked, then closes
    void Button2Click(); // "Exit": closes, writing nothing
    void Button3Click(); // "Default setting": checks and writes the defaults, then closes
    // Arms Timer1 as the window is built, before FormCreate: its first tick at the next second's start.
    // Throws std::runtime_error kNoTimerForTimer1 where the system has no timer.
    void StartTimer1();
    void Timer1Timer();  // shows the clock, and asks for the next tick at the next second's start

private:
    trovix::DeviceChoices checkedChoices() const;
    void checkChoices(const trovix::DeviceChoices& choices);
    // What the reading shows, and the caption; throws the reading's box, if any.
    void show(const FolderReading& reading);
    // Runs a command's work, unless another is under way or the window is closing.
    void command(const std::function<void()>& work);
    void writeAndClose(const trovix::DeviceChoices& choices, trovix::ConfigFlavour flavour);
    void close();

    TForm1Controls& m_controls;
    std::function<trovix::ClockInstant()> m_clock;
    std::ostream* m_report;
    FolderReading m_shown; // what the window shows of the folder: no Save Config.txt until FormCreate
    OneCommandAtATime m_commands;
};

} // namespace core
