// What only the Windows program has, Project1.exe run under Wine on the virtual X display with a window
// manager and driven with xdotool as a user would: scrolling when its window is made small, the window
// on a screen too small for it at 100 % and 200 % (moved and shrunk to fit, every control reached by
// scrolling), the clock's interval as the program asks Windows for it, no input method for its window's
// thread, and its end where it can show no window. What both programs do is in tst_end_to_end.

#include "Contrast.h"
#include "ProgramUnderTest.h"
#include "ScreenMeasure.h"
#include "TestFiles.h"
#include "VirtualDesktop.h"
#include "Waiting.h"
#include "WineRelayTrace.h"
#include "WorkingFolder.h"

#include "core/DesignedWindow.h"
#include "windows/resource.h"

#include <QtTest>

#include <algorithm>

using testsupport::ExactTitle;
using testsupport::PressKeys;

namespace {

const QString kExecutable = testsupport::WindowsExecutable();
constexpr int kTimeoutMs = testsupport::kDesktopTimeoutMs;
const QString kCaptionAtStart = QStringLiteral("VKX-305Q Trovix Setup Ver1.0");
const QColor kSkyBlue(166, 202, 240);

// Project1.exe under Wine, in the current folder.
class WindowsProgram : public testsupport::ProgramOnDisplay {
public:
    WindowsProgram()
        : ProgramOnDisplay(QStringLiteral("wine"), {kExecutable}, testsupport::WineEnvironment(testsupport::WinePrefix()))
    {
    }
};

// The highest row of `band` with text in it (dark on the window's sky blue).
int TopOfText(const QImage& shot, const QRect& band)
{
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            if (testsupport::ContrastRatio(shot.pixelColor(x, y), kSkyBlue) >= 4.5)
                return y;
        }
    }
    return -1;
}

// Sends the window titled `title` what Wine would not (tests/windows/send_to_window.cpp).
bool SendToWindow(const QString& title, const QStringList& message)
{
    QProcess sender;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(testsupport::WineEnvironment(testsupport::WinePrefix()));
    sender.setProcessEnvironment(environment);
    sender.start(QStringLiteral("wine"), QStringList{qEnvironmentVariable("TROVIX_SEND_TO_WINDOW"), title} + message);
    return sender.waitForFinished(kTimeoutMs) && sender.exitStatus() == QProcess::NormalExit && sender.exitCode() == 0;
}

// The controls of the window titled `title`, one "identifier, class, text" line each, apart by tabs
// (tests/windows/list_controls.cpp); empty when they cannot be listed.
QStringList ControlsOf(const QString& title)
{
    QProcess lister;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(testsupport::WineEnvironment(testsupport::WinePrefix()));
    lister.setProcessEnvironment(environment);
    lister.start(QStringLiteral("wine"), {qEnvironmentVariable("TROVIX_LIST_CONTROLS"), title});
    if (!lister.waitForFinished(kTimeoutMs) || lister.exitStatus() != QProcess::NormalExit || lister.exitCode() != 0)
        return {};
    return QString::fromUtf8(lister.readAllStandardOutput()).remove(u'\r').split(u'\n', Qt::SkipEmptyParts);
}

// The client area without its scroll bars: a bar spans the area, so the view ends at the last column
// (and row) that shows any of the window's sky blue.
QRect WithoutScrollBars(const QImage& shot, const QRect& client)
{
    const auto showsBackground = [&](int x0, int y0, int dx, int dy, int count) {
        for (int i = 0; i < count; ++i) {
            if (shot.pixelColor(x0 + i * dx, y0 + i * dy) == kSkyBlue)
                return true;
        }
        return false;
    };
    int right = client.right();
    while (right > client.left() && !showsBackground(right, client.top(), 0, 1, client.height()))
        --right;
    int bottom = client.bottom();
    while (bottom > client.top() && !showsBackground(client.left(), bottom, 1, 0, client.width()))
        --bottom;
    return QRect(client.topLeft(), QPoint(right, bottom));
}

} // namespace

class TestWindowsProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void everyDescribedControlIsMade();
    void scrollsWhenSmallerThanItsControls();
    void fitsASmallScreenAndScrollsToEveryControl_data();
    void fitsASmallScreenAndScrollsToEveryControl();
    void clockTicksAtTheStartOfEachSecond();
    void windowsThreadHasNoInputMethod();
    void neverWaitsOnWindowsBoxForAMissingDisk();
    void changeOfDensityTakesTheSuggestedFrameAndTheNewScale();
    void withoutADisplaySaysWhyAndFails_data();
    void withoutADisplaySaysWhyAndFails();

private:
    // Wine's relay trace takes only `calls` (or it would take the program's every call), from a new
    // session of the prefix on.
    bool traceCalls(const QString& calls);

    std::unique_ptr<testsupport::WineSession> m_wineSession;
    std::unique_ptr<testsupport::WindowManager> m_windowManager;
    std::unique_ptr<testsupport::WorkingFolder> m_folder;
};

void TestWindowsProgram::initTestCase()
{
    QVERIFY2(QFileInfo(kExecutable).isFile(), qPrintable(kExecutable));
    QVERIFY2(!qgetenv("DISPLAY").isEmpty(), "run under an X display, e.g. xvfb-run");
    m_wineSession = std::make_unique<testsupport::WineSession>(testsupport::WinePrefix());
    // Wine's windows want a window manager, as on any desktop.
    m_windowManager = std::make_unique<testsupport::WindowManager>();
    QVERIFY2(m_windowManager->isRunning(), "openbox is missing");
}

void TestWindowsProgram::cleanupTestCase()
{
    m_wineSession.reset();
    m_windowManager.reset();
}

void TestWindowsProgram::init()
{
    m_folder = std::make_unique<testsupport::WorkingFolder>();
    QVERIFY(m_folder->isValid());
}

void TestWindowsProgram::cleanup()
{
    m_folder.reset();
}

void TestWindowsProgram::everyDescribedControlIsMade()
{
    WindowsProgram program;
    program.start();
    const QString window = program.waitForWindow(ExactTitle(kCaptionAtStart));
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));

    // Each control of the description, by its place in it, as a window of the class that draws its kind,
    // with its text as stored (Windows draws "&&" as one "&"); the clock box's text is the clock's.
    const QStringList made = ControlsOf(kCaptionAtStart);
    QVERIFY2(!made.isEmpty(), "the controls cannot be listed");
    const auto classOf = [](core::ControlKind kind) {
        switch (kind) {
        case core::ControlKind::Label:
        case core::ControlKind::Picture: return QStringLiteral("Static");
        case core::ControlKind::Edit: return QStringLiteral("Edit");
        case core::ControlKind::PushButton:
        case core::ControlKind::GroupBox:
        case core::ControlKind::RadioButton: return QStringLiteral("Button");
        }
        return QString();
    };
    int id = IDC_FIRST_CONTROL;
    for (const core::DesignedControl& designed : core::kDesignedControls) {
        const QString name = QString::fromLatin1(designed.name.data(), int(designed.name.size()));
        const QString text = QString::fromLatin1(designed.text.data(), int(designed.text.size()));
        const QString prefix = QStringLiteral("%1\t%2\t").arg(id++).arg(classOf(designed.kind));
        const auto found = std::find_if(made.begin(), made.end(), [&](const QString& line) {
            return line.startsWith(prefix, Qt::CaseInsensitive);
        });
        QVERIFY2(found != made.end(), qPrintable(name + QStringLiteral(" is not made: ") + made.join(u'|')));
        if (designed.kind != core::ControlKind::Edit)
            QCOMPARE(found->mid(prefix.size()), text);
    }
    QCOMPARE(made.size(), int(core::kDesignedControls.size()));

    PressKeys(window, {"alt+F4"});
    QVERIFY2(program.endsWithSuccess(), qPrintable(program.errors()));
}

void TestWindowsProgram::scrollsWhenSmallerThanItsControls()
{
    WindowsProgram program;
    program.start();
    const QString window = program.waitForWindow(ExactTitle(kCaptionAtStart));
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));

    // Scroll bars, where there are any, run along the right and bottom edges of the client area.
    const auto edges = [&] {
        const QRect client = testsupport::ClientGeometry(window);
        const QImage screen = testsupport::Screenshot();
        return std::pair{testsupport::CommonestColour(screen, QRect(client.right() - 15, client.top() + 20, 16, 100)),
                         testsupport::CommonestColour(screen, QRect(client.left() + 20, client.bottom() - 15, 100, 16))};
    };
    // As designed, the whole content shows: the client area is the content's size.
    WAIT_COMPARE(edges(), std::pair(kSkyBlue, kSkyBlue), kTimeoutMs);
    const QRect designed = testsupport::ClientGeometry(window);
    // "Motion Detection", drawn where it is at the start, in the client area's coordinates.
    const QRect label10(472, 288, 141, 24);
    const auto drawnLabel10 = [&](QPoint scrolledBy) {
        const QRect client = testsupport::ClientGeometry(window);
        const QRect around = label10.adjusted(-8, -8, 8, 8).translated(client.topLeft() - scrolledBy);
        return testsupport::DrawnWithin(testsupport::Screenshot(), around, kSkyBlue).translated(-client.topLeft() + scrolledBy);
    };
    const QRect label10AtStart = drawnLabel10(QPoint(0, 0));
    QVERIFY(label10.intersects(label10AtStart));

    QProcess::execute(QStringLiteral("xdotool"), {"windowsize", "--sync", window, "600", "400"});
    WAIT_VERIFY(edges().first != kSkyBlue && edges().second != kSkyBlue, kTimeoutMs);
    // Two clicks on the vertical bar's lower arrow move everything up by two lines of 16 pixels: the
    // heading's text with it.
    const QRect small = testsupport::ClientGeometry(window);
    const QRect headingBand(small.left() + 160, small.top(), 300, 100);
    const int before = TopOfText(testsupport::Screenshot(), headingBand);
    for (int click = 0; click < 2; ++click)
        QProcess::execute(QStringLiteral("xdotool"), {"mousemove", QString::number(small.right() - 7),
                                                      QString::number(small.bottom() - 24), "click", "1"});
    WAIT_COMPARE(before - TopOfText(testsupport::Screenshot(), headingBand), 32, kTimeoutMs);

    // Down and right as far as it goes, with the wheel and with Shift and the wheel: the content's last
    // row and column come into view, at the view's edges, and no further. Wine knows Shift is held only
    // when its window has the keyboard's focus.
    QProcess::execute(QStringLiteral("xdotool"), {"windowfocus", "--sync", window, "mousemove", "--sync",
                                                  QString::number(small.center().x()), QString::number(small.center().y()),
                                                  "click", "--repeat", "20", "5", "keydown", "shift", "click",
                                                  "--repeat", "30", "5", "keyup", "shift"});
    const QRect view = WithoutScrollBars(testsupport::Screenshot(), small);
    const QPoint end(designed.width() - view.width(), designed.height() - view.height());
    WAIT_COMPARE(drawnLabel10(end), label10AtStart, kTimeoutMs);

    // As large as designed again: no scroll bars, and everything back in its place.
    QProcess::execute(QStringLiteral("xdotool"), {"windowsize", "--sync", window, QString::number(designed.width()),
                                                  QString::number(designed.height())});
    WAIT_COMPARE(edges(), std::pair(kSkyBlue, kSkyBlue), kTimeoutMs);
    WAIT_COMPARE(drawnLabel10(QPoint(0, 0)), label10AtStart, kTimeoutMs);

    PressKeys(window, {"alt+F4"});
    QVERIFY2(program.endsWithSuccess(), qPrintable(program.errors()));
}

void TestWindowsProgram::fitsASmallScreenAndScrollsToEveryControl_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("windowManager");
    QTest::newRow("200 % on 1280x1024") << 192 << QSize(1280, 1024) << true;
    // With no window manager to keep it on the screen, the frame is where the program puts it.
    QTest::newRow("100 % on 1024x700: the frame pulled up") << 96 << QSize(1024, 700) << false;
}

void TestWindowsProgram::fitsASmallScreenAndScrollsToEveryControl()
{
    QFETCH(int, dpi);
    QFETCH(QSize, screen);
    QFETCH(bool, windowManager);
    const double scale = dpi / 96.0;

    m_wineSession.reset();
    const testsupport::VirtualDesktop desktop(screen, windowManager);
    QVERIFY2(desktop.error().isEmpty(), qPrintable(desktop.error()));
    m_wineSession = std::make_unique<testsupport::WineSession>(testsupport::WinePrefix(), dpi);
    const auto endWineSession = qScopeGuard([this] { m_wineSession.reset(); });

    WindowsProgram program;
    program.start();
    const QString window = program.waitForWindow(ExactTitle(kCaptionAtStart));
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));
    // The whole frame on the screen, moved and shrunk to fit.
    QRect frame;
    WAIT_VERIFY2(QRect(QPoint(0, 0), screen).contains(frame = testsupport::FrameGeometry(window)),
                              qPrintable(QStringLiteral("frame %1,%2 %3x%4").arg(frame.x()).arg(frame.y())
                                             .arg(frame.width()).arg(frame.height())),
                              kTimeoutMs);

    // Scrolled with the mouse's wheel as far as it goes, down and right: the controls end before the window
    // does, sky blue beyond the last of them.
    const QRect client = testsupport::ClientGeometry(window);
    // Down with the wheel; right with Shift and the wheel turned towards the user. Wine knows Shift is held
    // only when its window has the keyboard's focus.
    QProcess::execute(QStringLiteral("xdotool"), {"windowfocus", "--sync", window, "mousemove", "--sync",
                                                  QString::number(client.center().x()),
                                                  QString::number(client.center().y()), "click", "--repeat", "40",
                                                  "--delay", "20", "5", "keydown", "shift", "click", "--repeat", "40",
                                                  "--delay", "20", "5", "keyup", "shift"});
    // Until the last of the wheel's clicks has scrolled.
    const int margin = qCeil(4 * scale);
    QRect visible;
    QRect drawn;
    const auto scrolledToTheEnd = [&] {
        const QImage shot = testsupport::Screenshot();
        visible = WithoutScrollBars(shot, client);
        drawn = testsupport::DrawnWithin(shot, visible, kSkyBlue);
        return drawn.right() < visible.right() - margin && drawn.bottom() < visible.bottom() - margin;
    };
    WAIT_VERIFY2(scrolledToTheEnd(),
                              qPrintable(QStringLiteral("controls drawn up to %1,%2 in a view of %3x%4")
                                             .arg(drawn.right() - client.left()).arg(drawn.bottom() - client.top())
                                             .arg(visible.width()).arg(visible.height())),
                              kTimeoutMs);

    // And every command is still in reach of the keyboard: "Default setting".
    PressKeys(window, {"Tab", "Tab", "Return"});
    QVERIFY2(program.endsWithSuccess(), qPrintable(program.errors()));
    QCOMPARE(testsupport::ReadFile(QStringLiteral("Save Config.txt")), QByteArray("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1"));
}

bool TestWindowsProgram::traceCalls(const QString& calls)
{
    m_wineSession.reset();
    const bool set = testsupport::TraceOnlyCalls(testsupport::WinePrefix(), calls);
    m_wineSession = std::make_unique<testsupport::WineSession>(testsupport::WinePrefix());
    return set;
}

void TestWindowsProgram::clockTicksAtTheStartOfEachSecond()
{
    // What the program asks of Windows, as Wine's relay trace shows it, with the wall clock stopped a
    // quarter past a second: Timer1 at the next second's start, 750 ms on, asked for anew at each tick.
    const QString shifter = qEnvironmentVariable("TROVIX_SHIFTED_CLOCK");
    QVERIFY2(!shifter.isEmpty(), "TROVIX_SHIFTED_CLOCK names no clock shifter");
    QProcessEnvironment relay = testsupport::WineEnvironment(testsupport::WinePrefix());
    relay.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("+relay"));
    relay.insert(QStringLiteral("LD_PRELOAD"), shifter);
    relay.insert(QStringLiteral("TROVIX_CLOCK_STOPPED_AT"), QStringLiteral("1786761129 250000000"));
    QVERIFY(traceCalls(QStringLiteral("user32.SetTimer")));
    testsupport::ProgramOnDisplay program(QStringLiteral("wine"), {kExecutable}, relay);
    program.start();
    const QString window = program.waitForWindow(ExactTitle(kCaptionAtStart));
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));
    const QRegularExpression setTimer(QStringLiteral("Call user32\\.SetTimer\\([0-9a-f]+,([0-9a-f]+),([0-9a-f]+),"));
    // The first, as the window is built, and one at each of two ticks.
    WAIT_VERIFY(program.errors().count(setTimer) >= 3, kTimeoutMs);
    PressKeys(window, {"alt+F4"});
    QVERIFY(program.endsWithSuccess());
    QList<uint> waits;
    for (const QRegularExpressionMatch& call : setTimer.globalMatch(program.errors()))
        waits << call.captured(2).toUInt(nullptr, 16);
    QVERIFY(waits.size() >= 3);
    for (uint wait : waits)
        QCOMPARE(wait, 750u);
}

void TestWindowsProgram::windowsThreadHasNoInputMethod()
{
    // The window takes no text: with an input method of East Asia a key meant for a button would go
    // into a composition. As Wine's relay trace shows it, the program turns the input method off for
    // its own thread (0) before it makes its window.
    QProcessEnvironment relay = testsupport::WineEnvironment(testsupport::WinePrefix());
    relay.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("+relay"));
    QVERIFY(traceCalls(QStringLiteral("imm32.ImmDisableIME;user32.CreateDialogParamW")));
    testsupport::ProgramOnDisplay program(QStringLiteral("wine"), {kExecutable}, relay);
    program.start();
    const QString window = program.waitForWindow(ExactTitle(kCaptionAtStart));
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));
    PressKeys(window, {"alt+F4"});
    QVERIFY(program.endsWithSuccess());
    const QString trace = program.errors();
    const qsizetype disabled = trace.indexOf(QRegularExpression(QStringLiteral("Call imm32\\.ImmDisableIME\\(0+\\)")));
    const qsizetype windowMade = trace.indexOf(QStringLiteral("Call user32.CreateDialogParamW("));
    QVERIFY2(windowMade >= 0, qPrintable(trace));
    QVERIFY2(disabled >= 0 && disabled < windowMade, qPrintable(trace));
}

void TestWindowsProgram::neverWaitsOnWindowsBoxForAMissingDisk()
{
    // A folder on a card reader's empty slot is an error box in the program's words, never Windows' box
    // "There is no disk in the drive". As Wine's relay trace shows it: before the folder given is
    // entered, the error mode asked to fail critical errors (SEM_FAILCRITICALERRORS, 1), keeping the
    // modes already set.
    QVERIFY(QDir().mkdir(QStringLiteral("card")));
    QProcessEnvironment relay = testsupport::WineEnvironment(testsupport::WinePrefix());
    relay.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("+relay"));
    QVERIFY(traceCalls(QString::fromLatin1(testsupport::kMissingDiskBoxCalls)));
    testsupport::ProgramOnDisplay program(QStringLiteral("wine"), {kExecutable, QStringLiteral("card")}, relay);
    program.start();
    const QString window = program.waitForWindow(ExactTitle(kCaptionAtStart));
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));
    PressKeys(window, {"alt+F4"});
    QVERIFY(program.endsWithSuccess());
    const QString fault = testsupport::MissingDiskBoxFault(program.errors());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestWindowsProgram::changeOfDensityTakesTheSuggestedFrameAndTheNewScale()
{
    // Dragged from a screen at 100 % to one at 150 %: Windows suggests a frame for the new density, and
    // the program lays everything out again at it. (No window manager: the frame is where the program
    // puts it.)
    m_wineSession.reset();
    const testsupport::VirtualDesktop desktop(QSize(2560, 1600), false);
    QVERIFY2(desktop.error().isEmpty(), qPrintable(desktop.error()));
    m_wineSession = std::make_unique<testsupport::WineSession>(testsupport::WinePrefix(), 96);
    const auto endWineSession = qScopeGuard([this] { m_wineSession.reset(); });

    WindowsProgram program;
    program.start();
    const QString window = program.waitForWindow(ExactTitle(kCaptionAtStart));
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));
    // Where the designed frame stands on screen tells what of it the display shows (Wine draws the title
    // bar and borders itself, inside what it shows of the window).
    const QRect designed(core::kOuterFrame.left, core::kOuterFrame.top, core::kOuterFrame.width, core::kOuterFrame.height);
    QRect shown;
    WAIT_VERIFY(designed.contains(shown = testsupport::FrameGeometry(window)) && shown.width() > 600, kTimeoutMs);
    const QMargins outside(shown.left() - designed.left(), shown.top() - designed.top(), designed.right() - shown.right(),
                           designed.bottom() - shown.bottom());

    constexpr int dpi = 144;
    const QRect suggested(40, 30, core::ScaledToDpi(core::kOuterFrame.width, dpi), core::ScaledToDpi(core::kOuterFrame.height, dpi));
    QVERIFY(SendToWindow(kCaptionAtStart, {"dpi", QString::number(dpi), QString::number(suggested.left()),
                                           QString::number(suggested.top()), QString::number(suggested.right() + 1),
                                           QString::number(suggested.bottom() + 1)}));
    QRect frame;
    WAIT_VERIFY2((frame = testsupport::FrameGeometry(window)) == suggested - outside,
                              qPrintable(QStringLiteral("frame %1,%2 %3x%4").arg(frame.x()).arg(frame.y())
                                             .arg(frame.width()).arg(frame.height())),
                              kTimeoutMs);
    // Each push button where the description puts it at the new density, once drawn again there.
    const QRect client = testsupport::ClientGeometry(window);
    const int tolerance = 5;
    for (const char* name : {"Button1", "Button2", "Button3"}) {
        const core::DesignedRect placed = core::ScaledToDpi(core::PlaceInWindow(core::DesignedControlNamed(name)), dpi);
        const QRect expected = QRect(placed.left, placed.top, placed.width, placed.height).translated(client.topLeft());
        QRect drawn;
        const auto drawnAsDesigned = [&] {
            drawn = testsupport::DrawnWithin(testsupport::Screenshot(), expected.adjusted(-8, -8, 8, 8), kSkyBlue);
            return qAbs(drawn.left() - expected.left()) <= tolerance && qAbs(drawn.right() - expected.right()) <= tolerance
                   && qAbs(drawn.top() - expected.top()) <= tolerance && qAbs(drawn.bottom() - expected.bottom()) <= tolerance;
        };
        WAIT_VERIFY2(drawnAsDesigned(),
                                  qPrintable(QStringLiteral("%1 drawn at %2,%3 %4x%5, designed %6,%7 %8x%9").arg(name)
                                                 .arg(drawn.x() - client.x()).arg(drawn.y() - client.y()).arg(drawn.width())
                                                 .arg(drawn.height()).arg(placed.left).arg(placed.top).arg(placed.width)
                                                 .arg(placed.height)),
                                  kTimeoutMs);
    }
    PressKeys(window, {"alt+F4"});
    QVERIFY2(program.endsWithSuccess(), qPrintable(program.errors()));
}

void TestWindowsProgram::withoutADisplaySaysWhyAndFails_data()
{
    QTest::addColumn<QString>("display"); // empty: none at all
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");
    QTest::newRow("no display at all") << "" << QStringList{} << "Project1: Cannot create the main window.";
    QTest::newRow("a display nobody serves") << ":4093" << QStringList{} << "Project1: Cannot create the main window.";
    QTest::newRow("and a folder it cannot open") << "" << QStringList{"no card"} << "Project1: Cannot open folder no card (";
}

void TestWindowsProgram::withoutADisplaySaysWhyAndFails()
{
    // Whatever shows no window has not done what the user asked: a script or shortcut that started the
    // program learns so from its status, as from the Linux program's.
    QFETCH(QString, display);
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(testsupport::WineEnvironment(testsupport::WinePrefix()));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral("wine"), QStringList{kExecutable} + arguments);
    QVERIFY(program.waitForFinished(kTimeoutMs));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 1, qPrintable(QStringLiteral("status %1: %2").arg(program.exitCode()).arg(errors)));
    QVERIFY2(errors.contains(line), qPrintable(errors));
}

QTEST_GUILESS_MAIN(TestWindowsProgram)
#include "tst_windows_program.moc"
