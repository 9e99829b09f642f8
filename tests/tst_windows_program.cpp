// The Windows program, Project1.exe, run under Wine on the virtual X display with a window manager and
// driven with xdotool as a user would: restore, both commands byte for byte, leaving without writing,
// the keyboard of a Windows dialog, and a failed write that keeps the window.

#include "Contrast.h"
#include "ProgramOnDisplay.h"
#include "Stamps.h"
#include "TestFiles.h"
#include "WorkingFolder.h"

#include <QtTest>

using testsupport::ExactTitle;
using testsupport::PressKeys;
using testsupport::ReadFile;
using testsupport::StampNow;
using testsupport::VerifyStamped;
using testsupport::VisibleWindow;
using testsupport::WriteFile;

namespace {

const QString kExecutable = QStringLiteral(PROJECT1_EXE_PATH);
constexpr int kTimeoutMs = testsupport::kDesktopTimeoutMs;
const QString kCaptionAtStart = QStringLiteral("VKX-305Q Trovix Setup Ver1.0");
const QString kCaptionAfterRestore = QStringLiteral("Trovix Setup Ver1.0");
const QByteArray kDefaults = "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1";
const QColor kSkyBlue(166, 202, 240);

QProcessEnvironment WineEnvironment()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("WINEPREFIX"), QStringLiteral(WINE_PREFIX));
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree=;mshtml="));
    return environment;
}

// Ends the Wine server of the prefix and every program on it. It outlives its last program for a while,
// with a desktop bound to the display it started on: a program started then on another display (this
// test's, or the next one's) could open no window.
void EndWineSession()
{
    QProcess wineserver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(WineEnvironment());
    wineserver.setProcessEnvironment(environment);
    wineserver.start(QStringLiteral("wineserver"), {"--kill"});
    wineserver.waitForFinished(kTimeoutMs);
    wineserver.start(QStringLiteral("wineserver"), {"--wait"});
    wineserver.waitForFinished(kTimeoutMs);
}

// Project1.exe under Wine, in the current folder.
class WindowsProgram : public testsupport::ProgramOnDisplay {
public:
    WindowsProgram()
        : ProgramOnDisplay(QStringLiteral("wine"), {kExecutable}, WineEnvironment())
    {
    }
};

} // namespace

class TestWindowsProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void restoreThenCreate_data();
    void restoreThenCreate();
    void defaultSetting();
    void leavingWritesNothing_data();
    void leavingWritesNothing();
    void keyboardOfAWindowsDialog();
    void failedWriteShowsTheBoxAndKeepsTheWindow();
    void scrollsWhenSmallerThanItsControls();

private:
    std::unique_ptr<testsupport::WindowManager> m_windowManager;
    std::unique_ptr<testsupport::WorkingFolder> m_folder;
};

void TestWindowsProgram::initTestCase()
{
    QVERIFY2(QFileInfo(kExecutable).isFile(), qPrintable(kExecutable));
    QVERIFY2(!qgetenv("DISPLAY").isEmpty(), "run under an X display, e.g. xvfb-run");
    EndWineSession();
    // Wine's windows want a window manager, as on any desktop.
    m_windowManager = std::make_unique<testsupport::WindowManager>();
    QVERIFY2(m_windowManager->isRunning(), "openbox is missing");
}

void TestWindowsProgram::cleanupTestCase()
{
    EndWineSession();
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

void TestWindowsProgram::restoreThenCreate_data()
{
    QTest::addColumn<QByteArray>("saved"); // null: no file
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("no file: the defaults") << QByteArray() << kCaptionAtStart << "" << kDefaults;
    QTest::newRow("as written: restored and retitled")
        << QByteArray("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0") << kCaptionAfterRestore << ""
        << QByteArray("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
    QTest::newRow("one line: applied, the error first, no new title")
        << QByteArray("MotionSensitivity=0") << kCaptionAtStart << "List index out of bounds (1)"
        << QByteArray("MotionSensitivity=0\r\nVideoSize=0\r\nFlicker=1");
}

void TestWindowsProgram::restoreThenCreate()
{
    QFETCH(QByteArray, saved);
    QFETCH(QString, caption);
    QFETCH(QString, error);
    QFETCH(QByteArray, written);
    if (!saved.isNull())
        QVERIFY(WriteFile(QStringLiteral("Save Config.txt"), saved));

    WindowsProgram program;
    program.start();
    if (!error.isEmpty()) {
        program.answerErrorShownBeforeTheWindow(error);
        if (QTest::currentTestFailed())
            return;
    }
    const QString window = program.waitForWindow(ExactTitle(caption));
    QVERIFY2(!window.isEmpty(), qPrintable("no window titled " + caption + "; " + program.errors()));

    const QString earliest = StampNow();
    PressKeys(window, {"Return"}); // "Create configuration file" has the focus
    QVERIFY2(program.endsWithSuccess(), qPrintable(program.errors()));
    const QString latest = StampNow();

    VerifyStamped(ReadFile(QStringLiteral("setting.txt")), written + "\r\nDateTime=", earliest, latest,
                  "\r\nTimeStampLogoTXT=@\r\nSensorFlip=1");
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), written);
    // Where the files went, in Windows' words for the folder.
    const QStringList output = program.output();
    QCOMPARE(output.size(), 2);
    QVERIFY2(output.at(0).endsWith(QStringLiteral("\\setting.txt")), qPrintable(output.at(0)));
    QVERIFY2(output.at(1).endsWith(QStringLiteral("\\Save Config.txt")), qPrintable(output.at(1)));
    QCOMPARE(program.reports(), error.isEmpty() ? QStringList() : QStringList{"Project1: " + error});
}

void TestWindowsProgram::defaultSetting()
{
    WriteFile(QStringLiteral("Save Config.txt"), "MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0");
    WindowsProgram program;
    program.start();
    const QString window = program.waitForWindow(ExactTitle(kCaptionAfterRestore));
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));

    const QString earliest = StampNow();
    PressKeys(window, {"Tab", "Tab", "Return"}); // "Default setting"
    QVERIFY2(program.endsWithSuccess(), qPrintable(program.errors()));
    const QString latest = StampNow();

    const QByteArray setting = ReadFile(QStringLiteral("setting.txt"));
    QCOMPARE(setting.size(), 73);
    VerifyStamped(setting, kDefaults + "\r\nDateTime=", earliest, latest, "");
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), kDefaults);
}

void TestWindowsProgram::leavingWritesNothing_data()
{
    QTest::addColumn<QStringList>("nothing"); // keys that must do nothing at all
    QTest::addColumn<QStringList>("leave");   // then the keys that close the window

    QTest::newRow("Exit") << QStringList{} << QStringList{"Tab", "Return"};
    QTest::newRow("Alt+F4 closes the window") << QStringList{} << QStringList{"alt+F4"};
    QTest::newRow("Esc: there is no cancel button") << QStringList{"Escape"} << QStringList{"Tab", "Return"};
    QTest::newRow("Return in the clock box: there is no default button")
        << QStringList{"Tab", "Tab", "Tab", "Return"} << QStringList{"shift+Tab", "shift+Tab", "Return"};
}

void TestWindowsProgram::leavingWritesNothing()
{
    QFETCH(QStringList, nothing);
    QFETCH(QStringList, leave);

    WindowsProgram program;
    program.start();
    const QString window = program.waitForWindow(ExactTitle(kCaptionAtStart));
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));
    if (!nothing.isEmpty()) {
        PressKeys(window, nothing);
        QTest::qWait(500);
        QVERIFY(program.running());
        QCOMPARE(VisibleWindow(ExactTitle(kCaptionAtStart)), window);
    }
    PressKeys(window, leave);

    QVERIFY2(program.endsWithSuccess(), qPrintable(program.errors()));
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    QCOMPARE(program.output(), QStringList{});
}

void TestWindowsProgram::keyboardOfAWindowsDialog()
{
    WindowsProgram program;
    program.start();
    const QString window = program.waitForWindow(ExactTitle(kCaptionAtStart));
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));

    // Tab: the three buttons, the clock, then the checked button of each group. An arrow checks the
    // button it lands on, and wraps at either end of its group.
    PressKeys(window, {"Tab", "Tab", "Tab", "Tab", "Right",  // Enable -> Disable
                       "Tab", "Left",                        // 2160P -> 1080P (wraps)
                       "Tab", "Up",                          // 50Hz -> 60Hz (wraps)
                       "Tab", "Return"});                    // back to "Create configuration file"
    QVERIFY2(program.endsWithSuccess(), qPrintable(program.errors()));
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), QByteArray("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0"));
}

void TestWindowsProgram::failedWriteShowsTheBoxAndKeepsTheWindow()
{
    QVERIFY(QDir().mkdir(QStringLiteral("setting.txt")));
    WindowsProgram program;
    program.start();
    const QString window = program.waitForWindow(ExactTitle(kCaptionAtStart));
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));

    PressKeys(window, {"Return"});
    const QString box = program.waitForErrorBox();
    QVERIFY2(!box.isEmpty(), qPrintable(program.errors()));
    QTRY_COMPARE_WITH_TIMEOUT(program.reports().size(), 1, kTimeoutMs);
    QVERIFY2(program.reports().front().startsWith(QStringLiteral("Project1: Cannot create file setting.txt (")),
             qPrintable(program.reports().front()));
    PressKeys(box, {"Return"});

    // The window stays, nothing was written; once the cause is gone the same command succeeds.
    QTRY_VERIFY_WITH_TIMEOUT(VisibleWindow(testsupport::kErrorBoxTitle).isEmpty(), kTimeoutMs);
    QVERIFY(program.running());
    QCOMPARE(VisibleWindow(ExactTitle(kCaptionAtStart)), window);
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"setting.txt"});
    QVERIFY(QDir().rmdir(QStringLiteral("setting.txt")));
    PressKeys(window, {"Return"});
    QVERIFY2(program.endsWithSuccess(), qPrintable(program.errors()));
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), kDefaults);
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
    const QRect designed = testsupport::ClientGeometry(window);
    QCOMPARE(edges(), std::pair(kSkyBlue, kSkyBlue));

    QProcess::execute(QStringLiteral("xdotool"), {"windowsize", "--sync", window, "600", "400"});
    QTRY_VERIFY_WITH_TIMEOUT(edges().first != kSkyBlue && edges().second != kSkyBlue, kTimeoutMs);
    // The bottom row of buttons is still in reach: scrolled into view with the vertical bar's arrow.
    const QRect small = testsupport::ClientGeometry(window);
    const QImage before = testsupport::Screenshot();
    for (int click = 0; click < 10; ++click)
        QProcess::execute(QStringLiteral("xdotool"), {"mousemove", QString::number(small.right() - 7),
                                                      QString::number(small.bottom() - 24), "click", "1"});
    QTest::qWait(300);
    QVERIFY(testsupport::Screenshot().copy(small) != before.copy(small));

    // As large as designed again: no scroll bars, and everything back in its place.
    QProcess::execute(QStringLiteral("xdotool"), {"windowsize", "--sync", window, QString::number(designed.width()),
                                                  QString::number(designed.height())});
    QTRY_COMPARE_WITH_TIMEOUT(edges(), std::pair(kSkyBlue, kSkyBlue), kTimeoutMs);
    const QRect heading = QRect(designed.topLeft(), QSize(0, 0)).adjusted(152, 40, 652, 77).translated(
        testsupport::ClientGeometry(window).topLeft() - designed.topLeft());
    const QImage after = testsupport::Screenshot();
    QVERIFY(testsupport::StrongestContrast(after, heading, kSkyBlue) > 4.5);

    PressKeys(window, {"alt+F4"});
    QVERIFY2(program.endsWithSuccess(), qPrintable(program.errors()));
}

QTEST_GUILESS_MAIN(TestWindowsProgram)
#include "tst_windows_program.moc"
