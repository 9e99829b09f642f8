#include "core/TForm1Handlers.h"

#include "config/ConfigFiles.h"
#include "config/WritingLock.h"

#include <iostream>
#include <stdexcept>
#include <optional>

using namespace trovix;

namespace core {
namespace {

// The first checked of a group's buttons, read in their order; the default when none is.
template <typename Value, std::size_t N>
Value FirstChecked(const TForm1Controls& controls, const std::array<Value, N>& buttons, Value fallback)
{
    for (Value value : buttons) {
        if (controls.isChecked(value))
            return value;
    }
    return fallback;
}

} // namespace

TForm1Handlers::TForm1Handlers(TForm1Controls& controls, std::function<ClockInstant()> clock, std::ostream* report)
    : m_controls(controls)
    , m_clock(std::move(clock))
    , m_report(report ? report : &std::cout)
{
}

DeviceChoices TForm1Handlers::checkedChoices() const
{
    const DeviceChoices defaults;
    return {FirstChecked(m_controls, kMotionChoices, defaults.motion),
            FirstChecked(m_controls, kFrameSizeChoices, defaults.frameSize),
            FirstChecked(m_controls, kFrequencyChoices, defaults.frequency)};
}

void TForm1Handlers::checkChoices(const DeviceChoices& choices)
{
    m_controls.check(choices.motion);
    m_controls.check(choices.frequency);
    m_controls.check(choices.frameSize);
}

void TForm1Handlers::show(const FolderReading& reading)
{
    const ShownWindow shown = WhatTheWindowShows(reading);
    checkChoices(shown.checked);
    m_controls.setCaption(shown.caption);
    if (!shown.box.empty())
        throw ConfigError(shown.box);
}

void TForm1Handlers::writeAndClose(const DeviceChoices& choices, ConfigFlavour flavour)
{
    // The folder is read under the write's lock, and what it holds decides whether the command writes.
    ConfigurationWrite write;
    FolderReading now = ReadFolderInWrite(write.lockHeld());
    const CommandDecision decision = DecideCommand(m_shown, now, choices);
    m_shown = std::move(now);
    const bool written = write.write(decision.writes ? std::optional(FilesToWrite{choices, flavour}) : std::nullopt,
                                     [this] { return FormatDateTimeStamp(ReadLocalClock(m_clock)); });
    if (!written) {
        const ShownWindow shown = WhatTheWindowShows(m_shown);
        checkChoices(shown.checked);
        m_controls.setCaption(shown.caption);
        throw ConfigError(decision.box);
    }
    // For whoever started the program from a terminal or a script: where the files went.
    for (const char* name : {kDeviceSettingFileName, kSavedChoicesFileName})
        *m_report << PathInWorkingFolder(name) << '\n';
    m_report->flush();
    close();
}

void TForm1Handlers::close()
{
    m_commands.close();
    m_controls.closeWindow();
}

void TForm1Handlers::FormCreate()
{
    // While another copy writes, the pair may disagree for a moment: it is read between writes where
    // that takes no longer than a write. Where another copy has been writing longer (a stalled card), the
    // pair is read as it is, and neither finished nor compared: that copy may still be putting it in
    // place, and the first command reads it again under the lock.
    const WritingLock lock(kWaitAtStart);
    m_shown = ReadFolder(lock.held());
    show(m_shown);
}

void TForm1Handlers::Button1Click()
{
    command([this] { writeAndClose(checkedChoices(), ConfigFlavour::Full); });
}

void TForm1Handlers::Button2Click()
{
    command([this] { close(); });
}

void TForm1Handlers::Button3Click()
{
    command([this] {
        const DeviceChoices defaults;
        checkChoices(defaults);
        writeAndClose(defaults, ConfigFlavour::Default);
    });
}

void TForm1Handlers::command(const std::function<void()>& work)
{
    if (!m_commands.begin())
        return;
    struct Ended {
        OneCommandAtATime& commands;
        ~Ended() { commands.end(); }
    } ended{m_commands};
    work();
}

void TForm1Handlers::StartTimer1()
{
    if (!m_controls.startTimer1(MillisecondsToNextSecond(m_clock())))
        throw std::runtime_error(kNoTimerForTimer1);
}

void TForm1Handlers::Timer1Timer()
{
    // One reading for the text and the next tick; the next tick is asked for first, so that the clock
    // goes on whatever follows.
    const ClockInstant now = m_clock();
    m_controls.startTimer1(MillisecondsToNextSecond(now));
    const std::string text = std::string(kClockIndent) + FormatDateTimeStamp(LocalClockReadingAt(now));
    if (m_controls.clockText() != text)
        m_controls.setClockText(text);
}

} // namespace core
