// What both programs must do, written once and run against each (TROVIX_PROGRAM=linux: the Linux
// Project1; windows: Project1.exe under Wine), on the virtual X display with a window manager, driven
// with xdotool as a user would: start-up with saved choices of every shape, both commands byte for byte,
// leaving without writing, the keyboard, a failed write, a folder given on the command line, and a FAT
// card. Every stamp is checked in a time zone far from UTC. What belongs to one program alone is in
// tst_program and tst_windows_program.

#include "AnotherCopyWriting.h"
#include "Contrast.h"
#include "FatCard.h"
#include "ProgramUnderTest.h"
#include "SampleSavedChoices.h"
#include "ScreenMeasure.h"
#include "Stamps.h"
#include "TestFiles.h"
#include "VirtualDesktop.h"
#include "Waiting.h"
#include "WorkingFolder.h"

#include "core/DesignedWindow.h"

#include <QtTest>

#include <ctime>
#include <memory>

using testsupport::ExactTitle;
using testsupport::PressKeys;
using testsupport::ReadFile;
using testsupport::ReportedPath;
using testsupport::StampNow;
using testsupport::System;
using testsupport::VerifyStamped;
using testsupport::VisibleWindow;
using testsupport::WriteFile;

namespace {

constexpr int kTimeoutMs = testsupport::kDesktopTimeoutMs;
const QString kCaptionAtStart = QStringLiteral("VKX-305Q Trovix Setup Ver1.0");
const QString kCaptionAfterRestore = QStringLiteral("Trovix Setup Ver1.0");
const QByteArray kDefaults = "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1";
const QByteArray kDisable1080P60Hz = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0";
const QColor kSkyBlue(166, 202, 240);
// UTC+5:45: a stamp in UTC, or in any zone but the local one, differs in its hours and minutes.
const QByteArray kTimeZone = "Asia/Kathmandu";

// The keys that check Disable, 1080P and 60Hz from the start, each by an arrow that wraps or not, and
// come back to "Create configuration file".
const QStringList kKeysToDisable1080P60Hz = {"Tab", "Tab", "Tab", "Tab", "Right", // Enable -> Disable
                                             "Tab", "Left",                       // 2160P -> 1080P (wraps)
                                             "Tab", "Up",                         // 50Hz -> 60Hz (wraps)
                                             "Tab"};

int RedPixels(const QImage& shot, const QRect& region)
{
    int red = 0;
    const QRect inside = region & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor colour = shot.pixelColor(x, y);
            red += colour.red() > 170 && colour.green() < 90 && colour.blue() < 90;
        }
    }
    return red;
}

// The choice of the radio button with this caption: "Disable", "1440P".
trovix::Choice ChoiceCaptioned(const QString& caption)
{
    for (const core::DesignedControl& control : core::kDesignedControls) {
        if (control.choice && QString::fromUtf8(control.text.data(), int(control.text.size())) == caption)
            return *control.choice;
    }
    qFatal("no radio button is captioned %s", qPrintable(caption));
}

QStringList EntriesHere()
{
    return QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startsWithEveryShapeOfSavedChoices_data();
    void startsWithEveryShapeOfSavedChoices();
    void defaultSettingWritesTheDefaults();
    void stampsTheClockFarAhead_data();
    void stampsTheClockFarAhead();
    void leavingWritesNothing_data();
    void leavingWritesNothing();
    void keyboardChangesWhatIsWritten();
    void keyboardMovesOnFromTheRestoredChoices();
    void arrowsHeldWithShiftCtrlOrAltMoveNothing();
    void aKeyHeldSinceBeforeTheStartPressesNothing();
    void failedWriteKeepsOldFilesAndWindow_data();
    void failedWriteKeepsOldFilesAndWindow();
    void worksInTheFolderGiven_data();
    void worksInTheFolderGiven();
    void folderThatCannotBeEnteredIsAnError();
    void anOptionItDoesNotTakeIsAnError_data();
    void anOptionItDoesNotTakeIsAnError();
    void worksOnAFatCard();
    void aWriteProtectedCardIsToldAtOnce();
    void aCopyStartedWhileAnotherWritesShowsItsWindowAtOnce();
    void aCommandShowsWhatTheOtherCopyLeftBeforeWritingOverIt();
    void keepsClearOfAPanel();
    void standsWhereDesignedAtEveryScale_data();
    void standsWhereDesignedAtEveryScale();

private:
    std::unique_ptr<testsupport::ProgramUnderTest> program(const QStringList& arguments = {},
                                                           const QProcessEnvironment& environment = {});
    // The Wine session of the tests' display at 100 %, for the Windows program, unless one is running.
    void startWineSession();
    // Presses `keys` in the window titled `caption` and checks that the program then ends with success.
    void finishWith(testsupport::ProgramOnDisplay& program, const QString& caption, const QStringList& keys);

    System m_system = System::Linux;
    std::unique_ptr<testsupport::WindowManager> m_windowManager;
    std::unique_ptr<testsupport::WineSession> m_wineSession;
    std::unique_ptr<testsupport::WorkingFolder> m_folder;
};

void TestEndToEnd::initTestCase()
{
    m_system = testsupport::SystemUnderTest();
    qInfo("testing %s", qPrintable(testsupport::NameOf(m_system)));
    const QString executable = m_system == System::Windows ? testsupport::WindowsExecutable() : QStringLiteral(PROJECT1_PATH);
    QVERIFY2(QFileInfo(executable).isFile(), qPrintable(executable));
    QVERIFY2(!qgetenv("DISPLAY").isEmpty(), "run under an X display, e.g. xvfb-run -s -ac");
    // The programs, and the stamps they are checked against, in a zone of its own.
    qputenv("TZ", kTimeZone);
    tzset();
    m_windowManager = std::make_unique<testsupport::WindowManager>();
    QVERIFY2(m_windowManager->isRunning(), "openbox is missing");
}

void TestEndToEnd::cleanupTestCase()
{
    m_wineSession.reset();
    m_windowManager.reset();
}

void TestEndToEnd::init()
{
    m_folder = std::make_unique<testsupport::WorkingFolder>();
    QVERIFY(m_folder->isValid());
}

void TestEndToEnd::cleanup()
{
    m_folder.reset();
}

std::unique_ptr<testsupport::ProgramUnderTest> TestEndToEnd::program(const QStringList& arguments,
                                                                    const QProcessEnvironment& environment)
{
    startWineSession();
    auto started = std::make_unique<testsupport::ProgramUnderTest>(m_system, QStringLiteral(PROJECT1_PATH),
                                                                   testsupport::WindowsExecutable(),
                                                                   testsupport::WinePrefix(), arguments, environment);
    started->start();
    return started;
}

void TestEndToEnd::startWineSession()
{
    // One for all the tests, unless a test keeps one of its own.
    if (m_system == System::Windows && !m_wineSession)
        m_wineSession = std::make_unique<testsupport::WineSession>(testsupport::WinePrefix());
}

void TestEndToEnd::finishWith(testsupport::ProgramOnDisplay& program, const QString& caption, const QStringList& keys)
{
    const QString window = program.waitForWindow(ExactTitle(caption));
    QVERIFY2(!window.isEmpty(), qPrintable("no window titled " + caption + "; " + program.errors()));
    PressKeys(window, keys);
    QVERIFY2(program.endsWithSuccess(), qPrintable(program.errors()));
}

void TestEndToEnd::startsWithEveryShapeOfSavedChoices_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("caption"); // of the main window after start-up
    QTest::addColumn<QString>("error");   // shown before the main window, or empty
    QTest::addColumn<QByteArray>("saved"); // "Create configuration file" then saves what was restored

    // Each sample of the one table, and no file at all: what a start shows, then what "Create
    // configuration file" saves, the defaults and then what the sample names.
    QTest::newRow("no file") << QString() << kCaptionAtStart << QString() << kDefaults;
    for (const testsupport::SampleSavedChoices& sample : testsupport::ReadSampleSavedChoices(QStringLiteral(FIXTURES_DIR))) {
        trovix::DeviceChoices restored;
        for (const QString& name : sample.names)
            trovix::ApplyChoiceTo(restored, ChoiceCaptioned(name));
        QTest::newRow(qPrintable(sample.file)) << sample.path << (sample.error.isEmpty() ? kCaptionAfterRestore : kCaptionAtStart)
                                               << sample.error << QByteArray::fromStdString(trovix::ComposeSavedChoicesText(restored));
    }
}

void TestEndToEnd::startsWithEveryShapeOfSavedChoices()
{
    QFETCH(QString, fixture);
    QFETCH(QString, caption);
    QFETCH(QString, error);
    QFETCH(QByteArray, saved);
    if (!fixture.isEmpty())
        QVERIFY(QFile::copy(fixture, QStringLiteral("Save Config.txt")));

    const auto started = program();
    if (!error.isEmpty()) {
        started->answerErrorShownBeforeTheWindow(error);
        if (QTest::currentTestFailed())
            return;
    }
    const QString earliest = StampNow();
    finishWith(*started, caption, {"Return"}); // "Create configuration file" has the focus
    if (QTest::currentTestFailed())
        return;
    const QString latest = StampNow();

    VerifyStamped(ReadFile(QStringLiteral("setting.txt")), saved + "\r\nDateTime=", earliest, latest,
                  "\r\nTimeStampLogoTXT=@\r\nSensorFlip=1");
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), saved);
    // Where the files went, one line each; nothing reported but the expected error.
    QCOMPARE(started->output(), (QStringList{ReportedPath(m_system, QStringLiteral("setting.txt")),
                                             ReportedPath(m_system, QStringLiteral("Save Config.txt"))}));
    QCOMPARE(started->reports(), error.isEmpty() ? QStringList() : QStringList{"Project1: " + error});
}

void TestEndToEnd::defaultSettingWritesTheDefaults()
{
    QVERIFY(WriteFile(QStringLiteral("Save Config.txt"), "MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0"));
    const auto started = program();
    const QString earliest = StampNow();
    finishWith(*started, kCaptionAfterRestore, {"Tab", "Tab", "Return"}); // "Default setting"
    if (QTest::currentTestFailed())
        return;
    const QString latest = StampNow();

    const QByteArray setting = ReadFile(QStringLiteral("setting.txt"));
    QCOMPARE(setting.size(), 73);
    VerifyStamped(setting, kDefaults + "\r\nDateTime=", earliest, latest, "");
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), kDefaults);
}

void TestEndToEnd::stampsTheClockFarAhead_data()
{
    QTest::addColumn<qint64>("at"); // the wall clock as the program starts, in seconds since 1970 (UTC)
    QTest::newRow("2040: past what a 32-bit time_t counts") << qint64(2223374400);
    QTest::newRow("2300: past what 64-bit nanoseconds since 1970 count") << qint64(10428091200);
}

void TestEndToEnd::stampsTheClockFarAhead()
{
    QFETCH(qint64, at);
    const QString shifter = qEnvironmentVariable("TROVIX_SHIFTED_CLOCK");
    if (shifter.isEmpty())
        QSKIP("no clock shifter in this build: the sanitizers' runtime must come first in the program");
    // The program's wall clock (and Wine's in its process) runs on from `at`.
    QProcessEnvironment shifted;
    shifted.insert(QStringLiteral("LD_PRELOAD"), shifter);
    shifted.insert(QStringLiteral("TROVIX_CLOCK_AT"), QString::number(at));
    QElapsedTimer clock;
    clock.start();
    const auto started = program({}, shifted);
    finishWith(*started, kCaptionAtStart, {"Return"});
    if (QTest::currentTestFailed())
        return;
    const qint64 took = clock.elapsed() / 1000 + 1;

    const auto stamp = [](qint64 seconds) {
        return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd@HH:mm:ss"));
    };
    VerifyStamped(ReadFile(QStringLiteral("setting.txt")), kDefaults + "\r\nDateTime=", stamp(at), stamp(at + took),
                  "\r\nTimeStampLogoTXT=@\r\nSensorFlip=1");
}

void TestEndToEnd::leavingWritesNothing_data()
{
    QTest::addColumn<QStringList>("nothing"); // keys that must do nothing at all
    QTest::addColumn<QStringList>("leave");   // then the keys that close the window

    QTest::newRow("Exit") << QStringList{} << QStringList{"Tab", "Return"};
    QTest::newRow("Alt+F4 closes the window") << QStringList{} << QStringList{"alt+F4"};
    QTest::newRow("Esc: there is no cancel button") << QStringList{"Escape"} << QStringList{"Tab", "Return"};
    QTest::newRow("Return in the clock box: there is no default button")
        << QStringList{"Tab", "Tab", "Tab", "Return"} << QStringList{"shift+Tab", "shift+Tab", "Return"};
}

void TestEndToEnd::leavingWritesNothing()
{
    QFETCH(QStringList, nothing);
    QFETCH(QStringList, leave);

    const auto started = program();
    const QString window = started->waitForWindow(ExactTitle(kCaptionAtStart));
    QVERIFY2(!window.isEmpty(), qPrintable(started->errors()));
    if (!nothing.isEmpty()) {
        PressKeys(window, nothing);
        QTest::qWait(500);
        QVERIFY(started->running());
        QCOMPARE(VisibleWindow(ExactTitle(kCaptionAtStart)), window);
    }
    PressKeys(window, leave);

    QVERIFY2(started->endsWithSuccess(), qPrintable(started->errors()));
    QCOMPARE(EntriesHere(), QStringList{});
    QCOMPARE(started->output(), QStringList{});
}

void TestEndToEnd::keyboardChangesWhatIsWritten()
{
    // Tab: the three buttons, the clock, then the checked button of each group. An arrow checks the
    // button it lands on, and wraps at either end of its group.
    const auto started = program();
    finishWith(*started, kCaptionAtStart, kKeysToDisable1080P60Hz + QStringList{"Return"});
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), kDisable1080P60Hz);
}

void TestEndToEnd::keyboardMovesOnFromTheRestoredChoices()
{
    // Restored choices that are none of their groups' first: Tab lands on each restored one, and on no
    // other button of its group, and the arrows move on from it.
    QVERIFY(WriteFile(QStringLiteral("Save Config.txt"), kDisable1080P60Hz));
    const auto started = program();
    finishWith(*started, kCaptionAfterRestore,
               {"Tab", "Tab", "Tab", "Tab", "Left", // Disable -> Enable
                "Tab", "Right",                     // 1080P -> 2160P (wraps)
                "Tab", "Down",                      // 60Hz -> 50Hz (wraps)
                "Tab", "Return"});
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), kDefaults);
}

void TestEndToEnd::arrowsHeldWithShiftCtrlOrAltMoveNothing()
{
    // Before each arrow of the plain moves, the same arrow with another key held: had it moved, the
    // plain arrow would move on (or back), and another choice be written.
    const auto started = program();
    finishWith(*started, kCaptionAtStart,
               {"Tab", "Tab", "Tab", "Tab", "shift+Right", "Right", // Enable -> Disable
                "Tab", "ctrl+Left", "Left",                         // 2160P -> 1080P
                "Tab", "alt+Up", "Up",                              // 50Hz -> 60Hz
                "Tab", "Return"});
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), kDisable1080P60Hz);
}

void TestEndToEnd::aKeyHeldSinceBeforeTheStartPressesNothing()
{
    // Return held down as the program starts (a user who pressed it to start the program in a terminal,
    // or leans on the keyboard): its auto-repeat reaches the window once it has the focus.
    const auto xdotool = [](const QString& upOrDown) { return QProcess::execute(QStringLiteral("xdotool"), {upOrDown, "Return"}); };
    QCOMPARE(xdotool(QStringLiteral("keydown")), 0);
    auto releaseReturn = qScopeGuard([&] { xdotool(QStringLiteral("keyup")); });
    const auto started = program();
    const QString window = started->waitForWindow(ExactTitle(kCaptionAtStart));
    QVERIFY2(!window.isEmpty(), qPrintable(started->errors()));
    WAIT_COMPARE(testsupport::ActiveWindow(), window, kTimeoutMs);
    // Some dozen auto-repeats come in this time; each one of them would press "Create configuration file".
    QTest::qWait(1500);
    releaseReturn.dismiss();
    QCOMPARE(xdotool(QStringLiteral("keyup")), 0);
    QTest::qWait(300);
    QVERIFY2(started->running(), "the held key pressed a button");
    QCOMPARE(EntriesHere(), QStringList{});

    // The window's own keys work as ever.
    QVERIFY2(started->exitByKeyboard(window), qPrintable(started->errors()));
    QCOMPARE(EntriesHere(), QStringList{});
    QCOMPARE(started->output(), QStringList{});
}

void TestEndToEnd::failedWriteKeepsOldFilesAndWindow_data()
{
    QTest::addColumn<QString>("blocked"); // the file a folder of its name blocks
    QTest::newRow("setting.txt blocked") << "setting.txt";
    QTest::newRow("Save Config.txt blocked: setting.txt stays as it was") << "Save Config.txt";
}

void TestEndToEnd::failedWriteKeepsOldFilesAndWindow()
{
    QFETCH(QString, blocked);

    const QByteArray oldSetting = kDisable1080P60Hz + "\r\nDateTime=2026-01-01@08:00:00\r\nTimeStampLogoTXT=@\r\nSensorFlip=1";
    QVERIFY(QDir().mkdir(blocked));
    if (blocked != "setting.txt")
        QVERIFY(WriteFile(QStringLiteral("setting.txt"), oldSetting));
    const QStringList entriesBefore = EntriesHere();

    const auto started = program();
    const QString window = started->waitForWindow(ExactTitle(kCaptionAtStart));
    QVERIFY2(!window.isEmpty(), qPrintable(started->errors()));
    PressKeys(window, {"Return"}); // "Create configuration file" has the focus
    const QString box = started->waitForErrorBox();
    QVERIFY2(!box.isEmpty(), qPrintable(started->errors()));
    WAIT_COMPARE(started->reports().size(), 1, kTimeoutMs);
    // The file that failed, in the system's words, and that nothing was changed.
    const QString report = started->reports().front();
    QVERIFY2(report.startsWith("Project1: Cannot create file " + blocked + " (") && report.endsWith("); nothing was changed."),
             qPrintable(report));
    // With the stop icon, red, as an error box has (the information and warning icons are blue and yellow).
    WAIT_VERIFY2(RedPixels(testsupport::Screenshot(), testsupport::ClientGeometry(box)) >= 50,
                              "no stop icon in the box", kTimeoutMs);
    PressKeys(box, {"Return"});

    // The window stays, the old files as they were; once the cause is gone the same command succeeds.
    WAIT_VERIFY(VisibleWindow(testsupport::kErrorBoxTitle).isEmpty(), kTimeoutMs);
    QVERIFY(started->running());
    QCOMPARE(VisibleWindow(ExactTitle(kCaptionAtStart)), window);
    QCOMPARE(EntriesHere(), entriesBefore);
    if (blocked != "setting.txt")
        QCOMPARE(ReadFile(QStringLiteral("setting.txt")), oldSetting);
    QVERIFY(QDir().rmdir(blocked));
    PressKeys(window, {"Return"});
    QVERIFY2(started->endsWithSuccess(), qPrintable(started->errors()));
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), kDefaults);
    QCOMPARE(ReadFile(QStringLiteral("setting.txt")).left(kDefaults.size()), kDefaults);
}

void TestEndToEnd::worksInTheFolderGiven_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("a folder's name") << "card" << QStringList{"card"};
    // After "--" everything is a folder, for the program and for Qt, which would take these as its own.
    QTest::newRow("named like one of Qt's options") << "-nograb" << QStringList{"--", "-nograb"};
    QTest::newRow("named like the program's own option") << "--help" << QStringList{"--", "--help"};
    if (m_system == System::Linux) {
        QTest::newRow("after one of Qt's options") << "card" << QStringList{"-style", "fusion", "card"};
        QTest::newRow("before one of Qt's options, given with =") << "card" << QStringList{"card", "--style=fusion"};
    }
}

void TestEndToEnd::worksInTheFolderGiven()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, arguments);

    // As a file manager starts it on a card: restore from that folder, write there, report it.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteFile(folder + QStringLiteral("/Save Config.txt"), kDisable1080P60Hz));

    const auto started = program(arguments);
    finishWith(*started, kCaptionAfterRestore, {"Return"});

    QCOMPARE(EntriesHere(), QStringList{folder});
    QVERIFY(QDir::setCurrent(folder));
    QCOMPARE(EntriesHere(), (QStringList{"Save Config.txt", "setting.txt"}));
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), kDisable1080P60Hz);
    QCOMPARE(ReadFile(QStringLiteral("setting.txt")).left(kDisable1080P60Hz.size()), kDisable1080P60Hz);
    QCOMPARE(started->output(), (QStringList{ReportedPath(m_system, QStringLiteral("setting.txt")),
                                             ReportedPath(m_system, QStringLiteral("Save Config.txt"))}));
}

void TestEndToEnd::anOptionItDoesNotTakeIsAnError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("option");

    QTest::newRow("a mistyped --write") << QStringList{"--wirte", "card"} << "--wirte";
    QTest::newRow("a short option") << QStringList{"card", "-x"} << "-x";
    if (m_system == System::Linux) {
        QTest::newRow("after one of Qt's options") << QStringList{"-style", "fusion", "-x", "card"} << "-x";
        QTest::newRow("one of Qt's, given with = where Qt takes none") << QStringList{"-platform=xcb", "card"} << "-platform=xcb";
    }
}

void TestEndToEnd::anOptionItDoesNotTakeIsAnError()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, option);
    QVERIFY(QDir().mkdir(QStringLiteral("card")));

    const auto started = program(arguments);
    started->answerErrorShownBeforeTheWindow(QStringLiteral("Unknown option ") + option + u'.');
    if (QTest::currentTestFailed())
        return;
    QVERIFY(started->process().waitForFinished(kTimeoutMs));
    QCOMPARE(started->process().exitCode(), 1);
    QCOMPARE(EntriesHere(), QStringList{"card"});
    QCOMPARE(started->output(), QStringList{});
}

void TestEndToEnd::folderThatCannotBeEnteredIsAnError()
{
    const auto started = program({QStringLiteral("no card")});
    const QString box = started->waitForErrorBox();
    QVERIFY2(!box.isEmpty(), qPrintable(started->errors()));
    WAIT_COMPARE(started->reports().size(), 1, kTimeoutMs);
    const QString report = started->reports().front();
    QVERIFY2(report.startsWith(QStringLiteral("Project1: Cannot open folder no card (")), qPrintable(report));
    PressKeys(box, {"Return"});

    QVERIFY(started->process().waitForFinished(kTimeoutMs));
    QCOMPARE(started->process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(started->process().exitCode(), 1);
    QCOMPARE(EntriesHere(), QStringList{});
    QCOMPARE(started->output(), QStringList{});
}

void TestEndToEnd::worksOnAFatCard()
{
    testsupport::FatCard card;
    // A user's card is FAT: this is no test to skip where it cannot run.
    QVERIFY2(card.error().isEmpty(), qPrintable(card.error()));
    startWineSession(); // outside the card, or Wine's would keep it busy
    QVERIFY(QDir::setCurrent(card.mountPoint()));

    // Create with other choices, a restart that restores them, Create again, then Default setting.
    const QString earliest = StampNow();
    const std::pair<QString, QStringList> runs[] = {
        {kCaptionAtStart, kKeysToDisable1080P60Hz + QStringList{"Return"}},
        {kCaptionAfterRestore, {"Return"}},
        {kCaptionAfterRestore, {"Tab", "Tab", "Return"}},
    };
    QByteArray restored;
    for (const auto& [caption, keys] : runs) {
        finishWith(*program(), caption, keys);
        if (QTest::currentTestFailed())
            return;
        if (restored.isEmpty() && caption == kCaptionAfterRestore)
            restored = ReadFile(QStringLiteral("Save Config.txt"));
    }
    const QString latest = StampNow();
    QCOMPARE(restored, kDisable1080P60Hz);

    QVERIFY(QDir::setCurrent(m_folder->path()));
    QVERIFY2(card.unmount(), qPrintable(card.error()));
    QCOMPARE(card.problems(), QString());
    // Exactly the two files, nothing of ours left, their bytes exact as the recorder reads them.
    QCOMPARE(card.files(), (QStringList{"Save Config.txt", "setting.txt"}));
    QCOMPARE(card.read(QStringLiteral("Save Config.txt")), kDefaults);
    VerifyStamped(card.read(QStringLiteral("setting.txt")), kDefaults + "\r\nDateTime=", earliest, latest, "");
}

void TestEndToEnd::aWriteProtectedCardIsToldAtOnce()
{
    testsupport::FatCard card({{QStringLiteral("Save Config.txt"), kDisable1080P60Hz}}, testsupport::FatCard::Mount::WriteProtected);
    QVERIFY2(card.error().isEmpty(), qPrintable(card.error()));
    startWineSession(); // outside the card, or Wine's would keep it busy
    QVERIFY(QDir::setCurrent(card.mountPoint()));

    const auto started = program();
    const QString window = started->waitForWindow(ExactTitle(kCaptionAfterRestore));
    QVERIFY2(!window.isEmpty(), qPrintable(started->errors()));
    PressKeys(window, {"Return"});
    const QString box = started->waitForErrorBox();
    QVERIFY2(!box.isEmpty(), qPrintable(started->errors()));
    WAIT_COMPARE(started->reports().size(), 1, kTimeoutMs);
    // The card's own reason: a card that refuses the lock too is no other copy to wait for.
    const QString report = started->reports().front();
    QVERIFY2(report.startsWith("Project1: Cannot create file setting.txt (") && report.endsWith("); nothing was changed.")
                 && !report.contains(QLatin1String("another copy")),
             qPrintable(report));
    PressKeys(box, {"Return"});
    WAIT_VERIFY(VisibleWindow(testsupport::kErrorBoxTitle).isEmpty(), kTimeoutMs);
    QVERIFY(started->exitByKeyboard(window));

    QVERIFY(QDir::setCurrent(m_folder->path()));
    QVERIFY2(card.unmount(), qPrintable(card.error()));
    QCOMPARE(card.files(), QStringList{"Save Config.txt"});
    QCOMPARE(card.read(QStringLiteral("Save Config.txt")), kDisable1080P60Hz);
}

void TestEndToEnd::aCopyStartedWhileAnotherWritesShowsItsWindowAtOnce()
{
    // The other copy is between its renames: setting.txt is new, Save Config.txt old, and its new Save
    // Config.txt waits beside it, complete.
    const QByteArray newSetting = kDisable1080P60Hz + "\r\nDateTime=2026-08-15@02:32:09\r\nTimeStampLogoTXT=@\r\nSensorFlip=1";
    const QString itsSavedChoices = QStringLiteral(".Save Config.txt.trovix-tmp.ab3xy9");
    QVERIFY(WriteFile(QStringLiteral("setting.txt"), newSetting));
    QVERIFY(WriteFile(QStringLiteral("Save Config.txt"), kDefaults));
    QVERIFY(WriteFile(itsSavedChoices, kDisable1080P60Hz));
    startWineSession();

    QElapsedTimer clock;
    qint64 whileItWrites = 0;
    {
        const testsupport::AnotherCopyWriting otherCopy(m_system, testsupport::WinePrefix());
        QVERIFY2(otherCopy.error().isEmpty(), qPrintable(otherCopy.error()));
        const QStringList entriesMeanwhile = EntriesHere();
        clock.start();
        const auto started = program();
        const QString window = started->waitForWindow(ExactTitle(kCaptionAfterRestore));
        whileItWrites = clock.elapsed();
        QVERIFY2(!window.isEmpty(), qPrintable(started->errors()));
        // The pair as it is, and no word of its disagreeing while the other copy is still writing it.
        QVERIFY(VisibleWindow(testsupport::kErrorBoxTitle).isEmpty());
        QVERIFY2(started->exitByKeyboard(window), qPrintable(started->errors()));
        QCOMPARE(started->reports(), QStringList{});
        QCOMPARE(EntriesHere(), entriesMeanwhile);
        QCOMPARE(ReadFile(itsSavedChoices), kDisable1080P60Hz);
        QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), kDefaults);
    }

    // Once the other copy is gone, a start finishes what it left.
    clock.restart();
    const auto next = program();
    const QString window = next->waitForWindow(ExactTitle(kCaptionAfterRestore));
    const qint64 alone = clock.elapsed();
    QVERIFY2(!window.isEmpty(), qPrintable(next->errors()));
    QVERIFY2(next->exitByKeyboard(window), qPrintable(next->errors()));
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), kDisable1080P60Hz);
    QCOMPARE(EntriesHere(), (QStringList{"Save Config.txt", "setting.txt"}));

    // For the record only: that the start does not wait for the other copy's write is the portable tests'
    // verdict, which count its tries of the lock; a time is no verdict on a machine busy with other work.
    qInfo("window shown %lld ms after the start while another copy wrote, %lld ms after a start alone", whileItWrites, alone);
}

void TestEndToEnd::aCommandShowsWhatTheOtherCopyLeftBeforeWritingOverIt()
{
    // setting.txt names Disable, 1080P and 60Hz, Save Config.txt the defaults: a start that could not
    // compare them, as another copy held the folder, shows the defaults and says nothing.
    const QByteArray setting = kDisable1080P60Hz + "\r\nDateTime=2026-08-15@02:32:09\r\nTimeStampLogoTXT=@\r\nSensorFlip=1";
    QVERIFY(WriteFile(QStringLiteral("setting.txt"), setting));
    QVERIFY(WriteFile(QStringLiteral("Save Config.txt"), kDefaults));
    startWineSession();
    std::unique_ptr<testsupport::ProgramUnderTest> started;
    QString window;
    {
        const testsupport::AnotherCopyWriting otherCopy(m_system, testsupport::WinePrefix());
        QVERIFY2(otherCopy.error().isEmpty(), qPrintable(otherCopy.error()));
        started = program();
        window = started->waitForWindow(ExactTitle(kCaptionAfterRestore));
        QVERIFY2(!window.isEmpty(), qPrintable(started->errors()));
        QVERIFY(VisibleWindow(testsupport::kErrorBoxTitle).isEmpty());
    }

    // The other copy is gone: the command reads the pair under the lock, says that it disagrees, and
    // writes nothing over what the window did not show.
    PressKeys(window, {"Return"});
    const QString box = started->waitForErrorBox();
    QVERIFY2(!box.isEmpty(), qPrintable(started->errors()));
    WAIT_COMPARE(started->reports(),
                              QStringList{"Project1: setting.txt holds other settings than Save Config.txt; the choices "
                                          "shown are those of Save Config.txt."},
                              kTimeoutMs);
    PressKeys(box, {"Return"});
    WAIT_VERIFY(VisibleWindow(testsupport::kErrorBoxTitle).isEmpty(), kTimeoutMs);
    QVERIFY(started->running());
    QCOMPARE(ReadFile(QStringLiteral("setting.txt")), setting);
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), kDefaults);

    // Seen, the choices shown are written at the next press.
    PressKeys(window, {"Return"});
    QVERIFY2(started->endsWithSuccess(), qPrintable(started->errors()));
    QCOMPARE(ReadFile(QStringLiteral("setting.txt")).left(kDefaults.size() + 2), kDefaults + "\r\n");
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), kDefaults);
}

void TestEndToEnd::keepsClearOfAPanel()
{
    // A panel along the bottom of a screen just large enough for the window: the desktop says so in the
    // work area of the root window, and the whole frame stays above the panel.
    m_wineSession.reset();
    const QSize screen(1024, 700);
    const QRect workArea(0, 0, 1024, 640);
    const testsupport::VirtualDesktop desktop(screen, false);
    QVERIFY2(desktop.error().isEmpty(), qPrintable(desktop.error()));
    QCOMPARE(QProcess::execute(QStringLiteral("xprop"), {"-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                                                        QStringLiteral("%1, %2, %3, %4").arg(workArea.x()).arg(workArea.y())
                                                            .arg(workArea.width()).arg(workArea.height())}),
             0);
    const auto endWineSession = qScopeGuard([this] { m_wineSession.reset(); });

    const auto started = program();
    const QString window = started->waitForWindow(ExactTitle(kCaptionAtStart));
    QVERIFY2(!window.isEmpty(), qPrintable(started->errors()));
    QRect frame;
    WAIT_VERIFY2(workArea.contains(frame = testsupport::FrameGeometry(window)),
                              qPrintable(QStringLiteral("frame %1,%2 %3x%4").arg(frame.x()).arg(frame.y())
                                             .arg(frame.width()).arg(frame.height())),
                              kTimeoutMs);
    // "Exit": with no window manager, nothing would answer Alt+F4 for the Linux program.
    PressKeys(window, {"Tab", "Return"});
    QVERIFY2(started->endsWithSuccess(), qPrintable(started->errors()));
    QCOMPARE(EntriesHere(), QStringList{});
}

void TestEndToEnd::standsWhereDesignedAtEveryScale_data()
{
    QTest::addColumn<int>("dpi");
    // Windows' usual scales; on Linux Qt scales the same description.
    const QList<int> dpis = m_system == System::Windows ? QList<int>{96, 120, 144, 192} : QList<int>{96, 144};
    for (int dpi : dpis)
        QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(dpi * 100 / 96))) << dpi;
}

void TestEndToEnd::standsWhereDesignedAtEveryScale()
{
    QFETCH(int, dpi);
    const double scale = dpi / 96.0;
    const int tolerance = qCeil(3 * scale);

    // A screen where the window fits at this scale, and the program at this density.
    m_wineSession.reset();
    const testsupport::VirtualDesktop desktop(QSize(2560, 1600));
    QVERIFY2(desktop.error().isEmpty(), qPrintable(desktop.error()));
    // Wine's session for this desktop and density ends before the desktop does.
    const auto endWineSession = qScopeGuard([this] { m_wineSession.reset(); });
    QProcessEnvironment environment;
    if (m_system == System::Windows)
        m_wineSession = std::make_unique<testsupport::WineSession>(testsupport::WinePrefix(), dpi);
    else
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    const auto placed = [&](const char* name) {
        return core::ScaledToDpi(core::PlaceInWindow(core::DesignedControlNamed(name)), dpi);
    };
    const auto toQRect = [](const core::DesignedRect& rect) { return QRect(rect.left, rect.top, rect.width, rect.height); };

    // Where each control stands, how large its text is, and how well it is seen.
    const auto started = program({}, environment);
    const QString window = started->waitForWindow(ExactTitle(kCaptionAtStart));
    QVERIFY2(!window.isEmpty(), qPrintable(started->errors()));
    const testsupport::WindowPictures pictures =
        testsupport::PhotographBeforeAndWithFocusOnEnable(window, toQRect(placed("Edit1")), toQRect(placed("RadioButton19")));
    const QRect& client = pictures.client;
    const QImage& before = pictures.before;
    const QImage& focused = pictures.focused;
    const auto onScreen = [&](const char* name) { return toQRect(placed(name)).translated(client.topLeft()); };

    QStringList figures;
    for (const char* name : {"Button1", "Button2", "Button3", "Edit1", "GroupBox7", "GroupBox9", "GroupBox8"}) {
        const QRect expected = onScreen(name);
        const QRect drawn = testsupport::DrawnWithin(before, expected.adjusted(-tolerance - 2, -tolerance - 2,
                                                                               tolerance + 2, tolerance + 2), kSkyBlue);
        figures << QStringLiteral("%1 %2,%3 %4x%5").arg(name).arg(drawn.x() - client.x()).arg(drawn.y() - client.y())
                       .arg(drawn.width()).arg(drawn.height());
        // A group box's frame has its top line half a text line down, as designed.
        const int topAllowance = QByteArray(name).startsWith("GroupBox") ? qCeil(core::kWindowFontHeight * scale / 2) : 0;
        const bool inPlace = qAbs(drawn.left() - expected.left()) <= tolerance
                             && qAbs(drawn.right() - expected.right()) <= tolerance
                             && qAbs(drawn.bottom() - expected.bottom()) <= tolerance
                             && drawn.top() >= expected.top() - tolerance
                             && drawn.top() <= expected.top() + topAllowance + tolerance;
        QVERIFY2(inPlace, qPrintable(QStringLiteral("%1 drawn at %2,%3 %4x%5, designed %6,%7 %8x%9")
                                         .arg(name).arg(drawn.x() - client.x()).arg(drawn.y() - client.y())
                                         .arg(drawn.width()).arg(drawn.height()).arg(expected.x() - client.x())
                                         .arg(expected.y() - client.y()).arg(expected.width()).arg(expected.height())));
    }
    // Text at the scaled height: the heading's ink from its capitals to its descenders, and a caption's.
    for (const auto& [name, height] : {std::pair{"Label1", 32}, std::pair{"Button3", 19}}) {
        const QRect region = onScreen(name).adjusted(2, 2, -2, -2);
        const QColor behind = QByteArray(name).startsWith("Button") ? before.pixelColor(region.left() + 4, region.center().y())
                                                                    : kSkyBlue;
        const int ink = testsupport::InkHeight(before, region, behind);
        figures << QStringLiteral("%1 text %2 px").arg(name).arg(ink);
        // The ink from capitals to descenders is nine tenths of the character height or more on both
        // systems; a font made at its cell height instead (the height with the leading above the
        // capitals) draws it at five sixths.
        QVERIFY2(ink >= 0.87 * height * scale && ink <= 1.1 * height * scale,
                 qPrintable(QStringLiteral("%1: text %2 px high for a font of %3 px").arg(name).arg(ink).arg(height * scale)));
    }
    // Labels and radio buttons on the window's sky blue, their text readable on it; the radio circles and
    // the keyboard's focus seen all around.
    for (const char* name : {"Label3", "Label10", "Label11", "Label12", "RadioButton20", "RadioButton24", "RadioButton22"}) {
        const QRect region = onScreen(name);
        QCOMPARE(testsupport::CommonestColour(before, region), kSkyBlue);
        const double contrast = testsupport::StrongestContrast(before, region, kSkyBlue);
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: text %2:1").arg(name).arg(contrast)));
    }
    for (const char* name : {"RadioButton19", "RadioButton20"}) {
        const QRect button = onScreen(name);
        // The circle is what is drawn at the button's left, before its caption.
        const QRect circle = testsupport::DrawnWithin(before, QRect(button.left(), button.top(), button.height(),
                                                                    button.height()), kSkyBlue);
        const double ring = testsupport::RingContrast(before, circle, kSkyBlue);
        figures << QStringLiteral("%1 circle %2:1").arg(name).arg(ring, 0, 'f', 1);
        QVERIFY2(ring >= 3.0, qPrintable(figures.last()));
    }
    const double focus = testsupport::WeakestContrastOfChange(before, focused, onScreen("RadioButton19").adjusted(-4, -4, 4, 4),
                                                              kSkyBlue);
    figures << QStringLiteral("focus mark %1:1").arg(focus, 0, 'f', 1);
    QVERIFY2(focus >= 3.0, qPrintable(figures.last()));
    // Unchecked by its group (the arrow checks Disable), Enable is drawn again, still seen on sky blue.
    PressKeys(window, {"Right"});
    const QRect enable = onScreen("RadioButton19");
    const QRect enableCircle(enable.left(), enable.top(), enable.height(), enable.height());
    QImage moved;
    WAIT_VERIFY((moved = testsupport::Screenshot()).copy(enableCircle) != focused.copy(enableCircle), kTimeoutMs);
    const double unchecked = testsupport::RingContrast(
        moved, testsupport::DrawnWithin(moved, enableCircle, kSkyBlue),
        kSkyBlue);
    figures << QStringLiteral("RadioButton19 unchecked %1:1").arg(unchecked, 0, 'f', 1);
    QVERIFY2(unchecked >= 3.0, qPrintable(figures.last()));
    qInfo("%s", qPrintable(figures.join(QStringLiteral("; "))));

    // A click at each button's designed middle does that button's work.
    const auto click = [&](const QString& shown, const char* button) {
        const auto run = program({}, environment);
        const QString target = run->waitForWindow(ExactTitle(shown));
        QVERIFY2(!target.isEmpty(), qPrintable(run->errors()));
        const QPoint middle = toQRect(placed(button)).center() + testsupport::ClientGeometry(target).topLeft();
        QProcess::execute(QStringLiteral("xdotool"), {"mousemove", "--sync", QString::number(middle.x()),
                                                      QString::number(middle.y()), "click", "1"});
        QVERIFY2(run->endsWithSuccess(), qPrintable(run->errors()));
    };
    PressKeys(window, {"alt+F4"});
    QVERIFY2(started->endsWithSuccess(), qPrintable(started->errors()));
    QCOMPARE(EntriesHere(), QStringList{});
    click(kCaptionAtStart, "Button2"); // Exit
    QCOMPARE(EntriesHere(), QStringList{});
    click(kCaptionAtStart, "Button3"); // Default setting
    QCOMPARE(ReadFile(QStringLiteral("setting.txt")).size(), 73);
    click(kCaptionAfterRestore, "Button1"); // Create configuration file
    QCOMPARE(ReadFile(QStringLiteral("setting.txt")).size(), 107);
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), kDefaults);
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
