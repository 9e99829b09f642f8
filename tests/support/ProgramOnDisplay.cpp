/*
 * Starts a program on the X display, steers it with simulated keys and reads its windows back
 * through the command-line tools xdotool, xwininfo, xprop and import. Windows travel between the
 * functions as the id text that xdotool prints, with an empty string for no window.
 * ProgramOnDisplay prepares the environment and the child's conditions when constructed, launches
 * in start(), and then polls for windows while its output gathers in two buffers. The waits share
 * one time limit, kDesktopTimeoutMs, and the polling ones look again every 50 ms.
 */
#include "ProgramOnDisplay.h"

#include "Contrast.h"
#include "Waiting.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <functional>

#include <unistd.h>

namespace testsupport {

// Both titles are regular expressions for xdotool. This one is anchored only at its end, so text
// in front of it still matches; the error box's must match whole.
const QString kMainWindowTitle = QStringLiteral("Trovix Setup Ver1\\.0$");
const QString kErrorBoxTitle = QStringLiteral("^Project1$");

namespace {

// Blocks until xdotool ends. The exit status is not looked at, so a timeout, a failed start and a
// search without a match all come back as empty text.
QString Xdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(kDesktopTimeoutMs))
        return {};
    return QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
}

// Splits output so that Unix and Windows line ends compare alike: "a\r\nb\r\n" gives "a" and "b".
// Only the empty piece after the last newline is dropped; blank lines within the text stay.
QStringList Lines(const QByteArray& text)
{
    QStringList lines = QString::fromLocal8Bit(text).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QString ExactTitle(const QString& title)
{
    return QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
}

QString VisibleWindow(const QString& titlePattern)
{
    // xdotool prints one id per line when several windows match; the first is taken.
    return Xdotool({"search", "--onlyvisible", "--name", titlePattern}).section(u'\n', 0, 0);
}

QString ActiveWindow()
{
    return Xdotool({"getactivewindow"}).trimmed();
}

void PressKeys(const QString& window, const QStringList& keys)
{
    // One xdotool run chains both commands: --sync holds the keys back until the window has the
    // focus, since they go to whichever window has it.
    Xdotool(QStringList{"windowfocus", "--sync", window, "key", "--delay", "50"} + keys);
}

QRect ClientGeometry(const QString& window)
{
    // xwininfo's absolute position (xdotool's counts the frame in once more)
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {"-id", window});
    xwininfo.waitForFinished(kDesktopTimeoutMs);
    const QString text = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    // Finds a labelled number in the text, negative for a window partly off the screen. A label
    // that is not found gives 0, so a failed xwininfo yields an empty rectangle at 0,0.
    const auto number = [&](const char* label) {
        const QRegularExpression pattern(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return pattern.match(text).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
}

QString WindowProperty(const QString& window, const QString& property)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-id", window, property});
    xprop.waitForFinished(kDesktopTimeoutMs);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
}

QString RootWindowProperty(const QString& property)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-root", property});
    xprop.waitForFinished(kDesktopTimeoutMs);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
}

QRect FrameGeometry(const QString& window)
{
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QRect client = ClientGeometry(window);
    const QRegularExpressionMatch extents =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(WindowProperty(window, "_NET_FRAME_EXTENTS"));
    if (!extents.hasMatch())
        return client;
    // The property lists left, right, top, bottom but adjusted() takes left, top, right, bottom,
    // hence the order 1, 3, 2, 4. With extents 1, 1, 20, 5 a client of 300x200 at 100,100 gives a
    // frame of 302x225 at 99,80.
    return client.adjusted(-extents.captured(1).toInt(), -extents.captured(3).toInt(), extents.captured(2).toInt(),
                           extents.captured(4).toInt());
}

QImage Screenshot()
{
    QProcess import;
    import.start(QStringLiteral("import"), {"-window", "root", "png:-"});
    import.waitForFinished(kDesktopTimeoutMs);
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

// `clock` and `enable` are relative to the client area, while screenshots are of the whole screen,
// so both are shifted by the client's corner. The first picture must be taken before the Tabs are
// sent, because the second is recognised by its difference from it. Running out of time does not
// fail here: the last screenshot is returned as it is.
WindowPictures PhotographBeforeAndWithFocusOnEnable(const QString& window, const QRect& clock, const QRect& enable)
{
    WindowPictures pictures;
    pictures.client = ClientGeometry(window);
    const QRect clockBox = clock.translated(pictures.client.topLeft());
    // The window as it stands, but for the clock, which changes every second.
    const auto withoutClock = [&](const QImage& shot) {
        QImage client = shot.copy(pictures.client);
        // The painter is a temporary, so it has finished with the image before the image is
        // returned.
        QPainter(&client).fillRect(clockBox.translated(-pictures.client.topLeft()), Qt::black);
        return client;
    };
    // Screenshots until one shows `wanted` and the window is drawn whole: as the one before it.
    const auto photograph = [&](const std::function<bool(const QImage&)>& wanted) {
        const QDeadlineTimer deadline(kDesktopTimeoutMs);
        QImage previous;
        for (;;) {
            QImage shot = Screenshot();
            // The first shot has nothing to be compared with, so at least two are taken unless
            // time runs out.
            const bool settled = !previous.isNull() && withoutClock(shot) == withoutClock(previous);
            if ((wanted(shot) && settled) || deadline.hasExpired())
                return shot;
            previous = shot;
            QTest::qWait(50);
        }
    };
    // The stamp is drawn in the clock box's middle, dark on white, once the first tick has come.
    const QRect stamp = clockBox.adjusted(clock.width() / 4, 4, -clock.width() / 4, -4);
    pictures.before = photograph([&](const QImage& shot) { return StrongestContrast(shot, stamp, Qt::white) >= 4.5; });
    PressKeys(window, {"Tab", "Tab", "Tab", "Tab"});
    // Four pixels more on each side, so that a focus mark drawn just outside the control counts as
    // a change too.
    const QRect marked = enable.translated(pictures.client.topLeft()).adjusted(-4, -4, 4, 4);
    pictures.focused = photograph([&](const QImage& shot) { return shot.copy(marked) != pictures.before.copy(marked); });
    return pictures;
}

WindowManager::WindowManager()
{
    m_process.start(QStringLiteral("openbox"), {});
    m_process.waitForStarted(kDesktopTimeoutMs);
    // Until it has taken over the screen, which it tells on the root window as every EWMH manager does.
    const QDeadlineTimer deadline(kDesktopTimeoutMs);
    // xprop prints the property's value as a window id after a '#', and a message without one
    // while the property is not set.
    while (isRunning() && !deadline.hasExpired()
           && !RootWindowProperty(QStringLiteral("_NET_SUPPORTING_WM_CHECK")).contains(u'#'))
        QTest::qWait(50);
}

WindowManager::~WindowManager()
{
    m_process.terminate();
    m_process.waitForFinished(kDesktopTimeoutMs);
}

// copyForEveryone() runs while m_program is being initialised and uses m_copyFolder, so the class
// has to declare m_copyFolder ahead of m_program.
ProgramOnDisplay::ProgramOnDisplay(const QString& program, const QStringList& arguments,
                                   const QProcessEnvironment& environment, ChildConditions conditions)
    : m_program(conditions.withoutPrivileges ? copyForEveryone(program) : program)
    , m_arguments(arguments)
{
    QProcessEnvironment combined = QProcessEnvironment::systemEnvironment();
    // Entries passed in replace the system's entries of the same name.
    combined.insert(environment);
    m_process.setProcessEnvironment(combined);
    // Runs in the child between fork and exec, so the conditions bind the program and not the
    // test. They are captured by value because start() comes after the constructor has returned.
    // _exit skips the exit handlers and buffered output inherited from the test process.
    m_process.setChildProcessModifier([conditions] {
        if (!EnterConditions(conditions))
            _exit(126);
    });
}

ProgramOnDisplay::~ProgramOnDisplay()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

void ProgramOnDisplay::start()
{
    // Started ahead of the process, so that the time sayWhyNoWindow() reports includes the launch.
    m_started.start();
    m_process.start(m_program, m_arguments);
    m_process.waitForStarted(kDesktopTimeoutMs);
}

// Gives up early once the program has ended. The search goes by title alone over the whole
// display, so another program's window with a matching title would be found too.
QString ProgramOnDisplay::waitForWindow(const QString& titlePattern)
{
    QDeadlineTimer deadline(kDesktopTimeoutMs);
    while (!deadline.hasExpired() && running()) {
        if (const QString window = VisibleWindow(titlePattern); !window.isEmpty())
            return window;
        QTest::qWait(50);
    }
    sayWhyNoWindow(titlePattern);
    return {};
}

void ProgramOnDisplay::sayWhyNoWindow(const QString& titlePattern)
{
    // A window that never came is told apart from a program that ended or is still starting.
    const QString how = m_process.state() != QProcess::NotRunning
        ? QStringLiteral("still running")
        : m_process.exitStatus() == QProcess::CrashExit
            ? QStringLiteral("killed by a signal")
            : QStringLiteral("ended with status %1").arg(m_process.exitCode());
    qWarning("no window titled %s; %s is %s, %.1f s after its start", qPrintable(titlePattern), qPrintable(m_program),
             qPrintable(how), static_cast<double>(m_started.elapsed()) / 1000.0);
}

// Unlike waitForWindow(), this dismisses error boxes met on the way with Return, since the main
// window may come only after they are answered. Their text can still be had from reports().
QString ProgramOnDisplay::waitForMainWindow()
{
    QDeadlineTimer deadline(kDesktopTimeoutMs);
    while (!deadline.hasExpired() && running()) {
        if (const QString window = VisibleWindow(kMainWindowTitle); !window.isEmpty())
            return window;
        if (const QString box = VisibleWindow(kErrorBoxTitle); !box.isEmpty())
            PressKeys(box, {"Return"});
        QTest::qWait(50);
    }
    sayWhyNoWindow(kMainWindowTitle);
    return {};
}

// The checks return from this function alone when they fail, so a caller has to ask
// QTest::currentTestFailed() before going on. The box is answered last, since the main window's
// absence is checked while it is still up.
void ProgramOnDisplay::answerErrorShownBeforeTheWindow(const QString& error)
{
    const QString box = waitForErrorBox();
    QVERIFY2(!box.isEmpty(), qPrintable(errors()));
    QVERIFY(VisibleWindow(kMainWindowTitle).isEmpty());
    // Polled, as the line on standard error may arrive after the box is seen. The list must match
    // whole, so a second report fails it.
    WAIT_COMPARE(reports(), QStringList{"Project1: " + error}, kDesktopTimeoutMs);
    PressKeys(box, {"Return"});
}

bool ProgramOnDisplay::exitByKeyboard(const QString& window)
{
    // Counts on the focus being one Tab before the button that ends the program.
    PressKeys(window, {"Tab", "Return"});
    return endsWithSuccess();
}

bool ProgramOnDisplay::endsWithSuccess()
{
    return m_process.waitForFinished(kDesktopTimeoutMs) && m_process.exitStatus() == QProcess::NormalExit
           && m_process.exitCode() == 0;
}

QString ProgramOnDisplay::errors()
{
    // Reading drains the process's buffer, so the bytes are kept and each call returns everything
    // so far. Decoding the whole again keeps a character split between two reads intact.
    m_stderr += m_process.readAllStandardError();
    return QString::fromLocal8Bit(m_stderr);
}

QStringList ProgramOnDisplay::reports()
{
    // Called only to bring m_stderr up to date.
    errors();
    return Lines(m_stderr).filter(QRegularExpression(QStringLiteral("^Project1: ")));
}

QStringList ProgramOnDisplay::output()
{
    m_stdout += m_process.readAllStandardOutput();
    return Lines(m_stdout);
}

// The build folder may be closed to other users; a copy of the executable in a folder open to all runs
// just the same, its resources being inside it.
QString ProgramOnDisplay::copyForEveryone(const QString& program)
{
    const QString copy = m_copyFolder.filePath(QStringLiteral("Project1"));
    // The folder gets the same rights as the executable, because another user needs the execute
    // bit on it to reach the file inside. Others may not write to either. A failure only warns,
    // and the path is returned all the same.
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    if (!QFile::copy(program, copy) || !QFile::setPermissions(m_copyFolder.path(), everyone)
        || !QFile::setPermissions(copy, everyone))
        qWarning("cannot copy %s to %s", qPrintable(program), qPrintable(copy));
    return copy;
}

} // namespace testsupport
