#pragma once

// The window's handlers over a stand-in for the window: three radio groups that behave as the window's
// do, a caption, a clock box, and whether it closed. The clock is a fixed instant.

#include "core/TForm1Handlers.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace portabletest {

// 2026-08-15 02:32:09.750 UTC.
inline constexpr trovix::ClockInstant kClickTime{1786761129, 750'000'000};

class StandInWindow : public core::TForm1Controls {
public:
    bool isChecked(const trovix::Choice& choice) const override { return m_checked.at(choice.index()) == choice; }
    void check(const trovix::Choice& choice) override { m_checked[choice.index()] = choice; }
    void setCaption(const std::string& text) override { caption = text; }
    std::string clockText() const override { return clock; }
    void setClockText(const std::string& text) override
    {
        clock = text;
        ++clockUpdates;
    }
    bool startTimer1(int milliseconds) override
    {
        timer1Waits.push_back(milliseconds);
        return timerAvailable;
    }
    void closeWindow() override { closed = true; }

    // The captions of the checked buttons: motion, frame size, frequency.
    std::string checked() const;

    std::string caption = core::kCaptionAtStart;
    std::string clock = core::kClockBeforeFirstTick;
    int clockUpdates = 0;
    std::vector<int> timer1Waits; // each tick of Timer1 asked for, in milliseconds
    bool timerAvailable = true;
    bool closed = false;

private:
    // Nothing checked before FormCreate: a stand-in that keeps what it is told, by group.
    std::map<std::size_t, trovix::Choice> m_checked{
        {0, trovix::MotionChoice::Disable}, {1, trovix::FrameSizeChoice::P1440}, {2, trovix::FrequencyChoice::Hz60}};
};

// The handlers over a stand-in window, reading the fixed clock and reporting into `report`.
struct Form {
    StandInWindow window;
    std::ostringstream report;
    core::TForm1Handlers handlers{window, [] { return kClickTime; }, &report};

    // Runs a handler the way the front-ends do and returns what it threw, if anything.
    std::string run(void (core::TForm1Handlers::*handler)());
};

// The lines joined with CR LF, as both files have them.
std::string Lines(std::initializer_list<const char*> lines);

} // namespace portabletest
