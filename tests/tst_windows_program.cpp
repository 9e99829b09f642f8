// What only the Windows program has, Project1.exe run under Wine on the virtual X display with a window
// manager and driven with xdotool as a user would: scrolling when its window is made small. What both
// programs do is in tst_end_to_end.

#include "Contrast.h"
#include "ProgramUnderTest.h"
#include "WorkingFolder.h"

#include <QtTest>

using testsupport::ExactTitle;
using testsupport::PressKeys;

namespace {

const QString kExecutable = QStringLiteral(PROJECT1_EXE_PATH);
constexpr int kTimeoutMs = testsupport::kDesktopTimeoutMs;
const QString kCaptionAtStart = QStringLiteral("VKX-305Q Trovix Setup Ver1.0");
const QColor kSkyBlue(166, 202, 240);

// Project1.exe under Wine, in the current folder.
class WindowsProgram : public testsupport::ProgramOnDisplay {
public:
    WindowsProgram()
        : ProgramOnDisplay(QStringLiteral("wine"), {kExecutable}, testsupport::WineEnvironment(QStringLiteral(WINE_PREFIX)))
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

    void scrollsWhenSmallerThanItsControls();

private:
    std::unique_ptr<testsupport::WineSession> m_wineSession;
    std::unique_ptr<testsupport::WindowManager> m_windowManager;
    std::unique_ptr<testsupport::WorkingFolder> m_folder;
};

void TestWindowsProgram::initTestCase()
{
    QVERIFY2(QFileInfo(kExecutable).isFile(), qPrintable(kExecutable));
    QVERIFY2(!qgetenv("DISPLAY").isEmpty(), "run under an X display, e.g. xvfb-run");
    m_wineSession = std::make_unique<testsupport::WineSession>(QStringLiteral(WINE_PREFIX));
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
