// What only the Linux program has, the real Project1 executable started on a virtual X display with a
// window manager and driven with xdotool as a user would: a write that runs out of room, a folder the
// user cannot write to, a link in the way, a launcher that closed standard error or stopped reading;
// what the window looks like on a light and a dark desktop, measured from screenshots, and where it goes
// when the screen is scaled; its desktop entry's class. Also its one line when there is no display at
// all, and its answers without one. What both programs do is in tst_end_to_end.

#include "ChildProcess.h"
#include "Contrast.h"
#include "ProgramOnDisplay.h"
#include "TestFiles.h"
#include "Waiting.h"
#include "WorkingFolder.h"

#include <QtTest>

#include <unistd.h>

using testsupport::ExactTitle;
using testsupport::PressKeys;
using testsupport::ReadFile;
using testsupport::VisibleWindow;
using testsupport::WriteFile;

namespace {

const QString kProgram = QStringLiteral(PROJECT1_PATH);
constexpr int kTimeoutMs = testsupport::kDesktopTimeoutMs;

const QByteArray kOldSetting = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0\r\nDateTime=2026-01-01@08:00:00\r\n"
                               "TimeStampLogoTXT=@\r\nSensorFlip=1";
const QByteArray kOldSaved = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0";

const QColor kSkyBlue(166, 202, 240);

// Project1 on the X display, under the conditions a test sets, with `environment` added.
class Program : public testsupport::ProgramOnDisplay {
public:
    explicit Program(testsupport::ChildConditions conditions = {}, const QProcessEnvironment& environment = {})
        : ProgramOnDisplay(kProgram, {}, OnX11(environment), conditions)
    {
    }

private:
    static QProcessEnvironment OnX11(QProcessEnvironment environment)
    {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }
};

// A KDE session with the Breeze Dark colour scheme, as Qt reads it from kdeglobals.
QProcessEnvironment DarkKdeDesktop()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral(FIXTURES_DIR "/desktops/breeze-dark"));
    environment.insert(QStringLiteral("KDE_FULL_SESSION"), QStringLiteral("true"));
    environment.insert(QStringLiteral("KDE_SESSION_VERSION"), QStringLiteral("5"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
    return environment;
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noDisplayGivesOneLine_data();
    void noDisplayGivesOneLine();
    void speaksOnTheTerminalByTheNameItWasStartedBy();
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void failedWriteKeepsOldFilesAndWindow_data();
    void failedWriteKeepsOldFilesAndWindow();
    void createReplacesALinkNeverItsTarget();
    void readableOnLightAndDarkDesktops_data();
    void readableOnLightAndDarkDesktops();
    void fitsTheScreenWhenScaled_data();
    void fitsTheScreenWhenScaled();
    void tiedToItsDesktopEntry();
    void survivesItsLauncher_data();
    void survivesItsLauncher();

private:
    std::unique_ptr<testsupport::WindowManager> m_windowManager;
    std::unique_ptr<testsupport::WorkingFolder> m_folder;
};

void TestProgram::initTestCase()
{
    QVERIFY2(QFileInfo(kProgram).isExecutable(), qPrintable(kProgram));
    QVERIFY2(!qgetenv("DISPLAY").isEmpty(), "run under an X display, e.g. xvfb-run -s -ac");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing");
    m_windowManager = std::make_unique<testsupport::WindowManager>();
    QVERIFY2(m_windowManager->isRunning(), "openbox is missing");
}

void TestProgram::init()
{
    m_folder = std::make_unique<testsupport::WorkingFolder>();
    QVERIFY(m_folder->isValid());
}

void TestProgram::cleanup()
{
    m_folder.reset();
}

void TestProgram::noDisplayGivesOneLine_data()
{
    QTest::addColumn<QString>("display"); // empty: none at all
    QTest::addColumn<bool>("plainLocale"); // no LANG or LC_*, as a service or a cron job starts it
    QTest::addColumn<QString>("line");
    // The first thing Qt's platform code says is why; what it says after that (that its plugin could
    // not be loaded) is not.
    const QString none = QStringLiteral("Project1: cannot open a window: could not connect to display ");
    QTest::newRow("no display at all") << "" << false << none;
    QTest::newRow("a display nobody serves") << ":4093" << false << none + QStringLiteral(":4093");
    QTest::newRow("no display, in the plain C locale") << "" << true << none;
}

void TestProgram::noDisplayGivesOneLine()
{
    QFETCH(QString, display);
    QFETCH(bool, plainLocale);
    QFETCH(QString, line);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (plainLocale) {
        for (const QString& name : environment.keys()) {
            if (name == QLatin1String("LANG") || name == QLatin1String("LANGUAGE") || name.startsWith(QLatin1String("LC_")))
                environment.remove(name);
        }
    }
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(kProgram, {});
    QVERIFY(process.waitForFinished(kTimeoutMs));

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError()).trimmed().split(u'\n');
    QCOMPARE(lines, QStringList{line.trimmed()});
}

void TestProgram::speaksOnTheTerminalByTheNameItWasStartedBy()
{
    // Started as it is installed, by the command trovix-setup (a link to the program): its lines on the
    // terminal begin with that name, as its --help does; the box keeps the program's title, Project1.
    QTemporaryDir installed;
    QVERIFY(installed.isValid());
    const QString command = installed.filePath(QStringLiteral("trovix-setup"));
    QVERIFY(QFile::link(kProgram, command));
    QProcessEnvironment onX11;
    onX11.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    testsupport::ProgramOnDisplay program(command, {QStringLiteral("no card")}, onX11);
    program.start();
    const QString box = program.waitForErrorBox();
    QVERIFY2(!box.isEmpty(), qPrintable(program.errors()));
    const auto said = [&] { return program.errors().split(u'\n').filter(QRegularExpression(QStringLiteral("^(trovix-setup|Project1): "))); };
    WAIT_VERIFY2(!said().isEmpty(), qPrintable(program.errors()), kTimeoutMs);
    QCOMPARE(said().size(), 1);
    QVERIFY2(said().front().startsWith(QStringLiteral("trovix-setup: Cannot open folder no card (")), qPrintable(said().front()));
    PressKeys(box, {"Return"});
    QVERIFY(program.process().waitForFinished(kTimeoutMs));
    QCOMPARE(program.process().exitCode(), 1);

    const QString help = [&] {
        QProcess asked;
        asked.start(command, {QStringLiteral("--help")});
        asked.waitForFinished(kTimeoutMs);
        return QString::fromLocal8Bit(asked.readAllStandardOutput());
    }();
    QVERIFY2(help.startsWith(QStringLiteral("Usage: trovix-setup [FOLDER]")), qPrintable(help));
}

void TestProgram::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("--version") << QStringList{"--version"} << "Project1 1.0";
    QTest::newRow("--help") << QStringList{"--help"} << "Usage: Project1 [FOLDER]";
    QTest::newRow("--help among Qt's options") << QStringList{"-platform", "xcb", "--help"}
                                                << "Usage: Project1 [FOLDER]";
    QTest::newRow("-h") << QStringList{"-h"} << "Usage: Project1 [FOLDER]";
}

void TestProgram::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(kProgram, arguments);
    QVERIFY(process.waitForFinished(kTimeoutMs));

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()).section(u'\n', 0, 0), firstLine);
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

void TestProgram::failedWriteKeepsOldFilesAndWindow_data()
{
    QTest::addColumn<bool>("noRoom");
    QTest::addColumn<QString>("error");

    QTest::newRow("a file-size limit, its signal left at its default") << true << "Project1: Cannot write file setting.txt (File too large)";
    QTest::newRow("the folder is not the user's to write")
        << false << "Project1: Cannot create file setting.txt (Permission denied)";
}

void TestProgram::failedWriteKeepsOldFilesAndWindow()
{
    QFETCH(bool, noRoom);
    QFETCH(QString, error);

    QVERIFY(WriteFile(QStringLiteral("setting.txt"), kOldSetting));
    QVERIFY(WriteFile(QStringLiteral("Save Config.txt"), kOldSaved));
    testsupport::ChildConditions conditions;
    if (noRoom) {
        conditions.noRoomToWrite = true;
    } else {
        conditions.withoutPrivileges = true;
        QVERIFY(QFile::setPermissions(QStringLiteral("."), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    }

    Program program(conditions);
    program.start();
    const QString window = program.waitForMainWindow();
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));

    PressKeys(window, {"Return"}); // "Create configuration file" has the focus
    const QString box = program.waitForErrorBox();
    QVERIFY2(!box.isEmpty(), qPrintable(program.errors()));
    WAIT_VERIFY2(program.errors().contains(error), qPrintable(program.errors()), kTimeoutMs);
    PressKeys(box, {"Return"});

    // The window stays for another try; the old files are untouched.
    WAIT_VERIFY(VisibleWindow(testsupport::kErrorBoxTitle).isEmpty(), kTimeoutMs);
    QVERIFY(program.running());
    QCOMPARE(VisibleWindow(testsupport::kMainWindowTitle), window);
    QCOMPARE(ReadFile(QStringLiteral("setting.txt")), kOldSetting);
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), kOldSaved);

    QVERIFY2(program.exitByKeyboard(window), qPrintable(program.errors()));
}

void TestProgram::createReplacesALinkNeverItsTarget()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString target = elsewhere.filePath(QStringLiteral("user's own file.txt"));
    QVERIFY(WriteFile(target, kOldSetting));
    QVERIFY(QFile::link(target, QStringLiteral("setting.txt")));

    Program program;
    program.start();
    const QString window = program.waitForMainWindow();
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));
    PressKeys(window, {"Return"}); // "Create configuration file" has the focus
    QVERIFY(program.process().waitForFinished(kTimeoutMs));
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.process().exitCode() == 0, qPrintable(program.errors()));

    // The link was replaced by the new file; the file it pointed to is as it was.
    const QFileInfo setting(QStringLiteral("setting.txt"));
    QVERIFY(!setting.isSymLink());
    QCOMPARE(setting.size(), 107);
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), QByteArray("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1"));
    QCOMPARE(ReadFile(target), kOldSetting);
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"user's own file.txt"});
}

void TestProgram::readableOnLightAndDarkDesktops_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("a default desktop") << false;
    QTest::newRow("KDE with Breeze Dark") << true;
}

void TestProgram::readableOnLightAndDarkDesktops()
{
    QFETCH(bool, dark);

    Program program({}, dark ? DarkKdeDesktop() : QProcessEnvironment());
    program.start();
    const QString window = program.waitForMainWindow();
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));
    const testsupport::WindowPictures pictures =
        testsupport::PhotographBeforeAndWithFocusOnEnable(window, QRect(56, 168, 337, 37), QRect(528, 347, 113, 17));
    const QRect& client = pictures.client;
    const QImage& before = pictures.before;
    const QImage& focused = pictures.focused;
    PressKeys(window, {"alt+F4"});
    QVERIFY2(program.endsWithSuccess(), qPrintable(program.errors()));

    // Controls at their designed places in the client area.
    const auto at = [&](int x, int y, int width, int height) { return QRect(client.x() + x, client.y() + y, width, height); };
    QCOMPARE(testsupport::CommonestColour(before, at(0, 0, 40, 40)), kSkyBlue);
    const std::pair<const char*, QRect> texts[] = {
        {"heading", at(152, 40, 500, 37)},      {"Date&Time Sync.", at(48, 128, 146, 24)},
        {"Motion Detection", at(472, 288, 141, 24)}, {"Opitical Source Freq.", at(472, 128, 178, 24)},
        {"Video Frame Size", at(40, 288, 151, 24)},  {"Create configuration file", at(96, 488, 225, 33)},
        {"Exit", at(384, 488, 137, 33)},         {"Default setting", at(584, 488, 225, 33)},
        {"the clock", at(56, 168, 337, 37)},     {"Enable", at(548, 347, 93, 17)},
        {"1440P", at(228, 347, 93, 17)},         {"60Hz", at(756, 179, 93, 17)},
    };
    QStringList figures;
    for (const auto& [what, rect] : texts) {
        // What is behind the text: flat for labels, radio buttons and the clock box; a button's face is a
        // gradient, read beside its centred caption.
        const bool button = rect.height() == 33;
        const QColor behind = button ? before.pixelColor(rect.left() + 8, rect.center().y())
                                     : testsupport::CommonestColour(before, rect);
        const double contrast = testsupport::StrongestContrast(before, rect.adjusted(2, 2, -2, -2), behind);
        figures << QStringLiteral("%1 %2:1").arg(what).arg(contrast, 0, 'f', 1);
        QVERIFY2(contrast >= 4.5, qPrintable(figures.last()));
    }
    const double circle = testsupport::StrongestContrast(before, at(728, 347, 16, 17), kSkyBlue);
    const double mark = testsupport::WeakestContrastOfChange(before, focused, at(544, 345, 100, 21), kSkyBlue);
    qInfo("%s; radio circle %.1f:1; focus mark %.1f:1", qPrintable(figures.join(", ")), circle, mark);
    QVERIFY2(circle >= 3.0, qPrintable(QString::number(circle)));
    QVERIFY2(mark >= 3.0, qPrintable(QString::number(mark)));
    // The clock box is white, the buttons light, as designed, whatever the desktop's scheme.
    QCOMPARE(testsupport::CommonestColour(before, at(56, 168, 337, 37)), QColor(Qt::white));
    QVERIFY(testsupport::ContrastRatio(before.pixelColor(client.x() + 392, client.y() + 504), Qt::black) > 10);
}

void TestProgram::fitsTheScreenWhenScaled_data()
{
    QTest::addColumn<QString>("scale");
    QTest::newRow("at 1.5 on 1280x1024") << "1.5";
    QTest::newRow("at 2 on 1280x1024") << "2";
}

void TestProgram::fitsTheScreenWhenScaled()
{
    QFETCH(QString, scale);

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    Program program({}, environment);
    program.start();
    const QString window = program.waitForMainWindow();
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));

    // The whole window, frame and all, on the screen.
    QRect frame;
    WAIT_VERIFY(QRect(0, 0, 1280, 1024).contains(frame = testsupport::FrameGeometry(window)), kTimeoutMs);
    QVERIFY2(frame.width() > 600, qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));

    // Every command is still in reach: "Default setting" by the keyboard.
    PressKeys(window, {"Tab", "Tab", "Return"});
    QVERIFY2(program.endsWithSuccess(), qPrintable(program.errors()));
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), QByteArray("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1"));
}

void TestProgram::tiedToItsDesktopEntry()
{
    Program program;
    program.start();
    const QString window = program.waitForMainWindow();
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));
    QCOMPARE(testsupport::WindowProperty(window, "WM_CLASS"), QStringLiteral("WM_CLASS(STRING) = \"Project1\", \"trovix-setup\""));
    PressKeys(window, {"alt+F4"});
    QVERIFY2(program.endsWithSuccess(), qPrintable(program.errors()));
}

void TestProgram::survivesItsLauncher_data()
{
    QTest::addColumn<bool>("standardErrorClosed");
    QTest::addColumn<QString>("blocked"); // a folder of this name makes the write fail; empty: none

    // The display connection must not take descriptor 2: the error's line would go into it.
    QTest::newRow("standard error closed, a failed write reported") << true << "setting.txt";
    QTest::newRow("standard error closed, both files written") << true << "";
    // As `trovix-setup | head -0`: the path lines go nowhere, and the program still ends with 0.
    QTest::newRow("the reader of the path lines gone") << false << "";
}

void TestProgram::survivesItsLauncher()
{
    QFETCH(bool, standardErrorClosed);
    QFETCH(QString, blocked);

    if (!blocked.isEmpty())
        QVERIFY(QDir().mkdir(blocked));
    testsupport::ChildConditions conditions;
    conditions.standardErrorClosed = standardErrorClosed;
    conditions.outputReaderGone = !standardErrorClosed;
    Program program(conditions);
    program.start();
    const QString window = program.waitForMainWindow();
    QVERIFY2(!window.isEmpty(), qPrintable(program.errors()));
    if (standardErrorClosed) {
        const QString standardError = QStringLiteral("/proc/%1/fd/2").arg(program.process().processId());
        QCOMPARE(QFile::symLinkTarget(standardError), QStringLiteral("/dev/null"));
    }

    PressKeys(window, {"Return"}); // "Create configuration file" has the focus
    if (!blocked.isEmpty()) {
        const QString box = program.waitForErrorBox();
        QVERIFY(!box.isEmpty());
        PressKeys(box, {"Return"});
        // The window still answers: its keys work.
        WAIT_VERIFY(VisibleWindow(testsupport::kErrorBoxTitle).isEmpty(), kTimeoutMs);
        QVERIFY(QDir().rmdir(blocked));
        PressKeys(window, {"Return"});
    }
    QVERIFY(program.process().waitForFinished(kTimeoutMs));
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), QByteArray("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1"));
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
