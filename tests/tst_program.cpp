// The real Project1 executable, started on a virtual X display and driven with xdotool as a user would:
// start-up with saved-choices files of every known shape, a write that runs out of room, and a folder
// the user cannot write to. Also its one line when there is no display at all.

#include "ChildProcess.h"
#include "ProgramOnDisplay.h"
#include "TestFiles.h"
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

// Project1 on the X display, under the conditions a test sets.
class Program : public testsupport::ProgramOnDisplay {
public:
    explicit Program(testsupport::ChildConditions conditions = {})
        : ProgramOnDisplay(kProgram, {}, XcbPlatform(), conditions)
    {
    }

private:
    static QProcessEnvironment XcbPlatform()
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }
};

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noDisplayGivesOneLine();
    void startsWithEveryShapeOfSavedChoices_data();
    void startsWithEveryShapeOfSavedChoices();
    void failedWriteKeepsOldFilesAndWindow_data();
    void failedWriteKeepsOldFilesAndWindow();
    void createReplacesALinkNeverItsTarget();

private:
    std::unique_ptr<testsupport::WorkingFolder> m_folder;
};

void TestProgram::initTestCase()
{
    QVERIFY2(QFileInfo(kProgram).isExecutable(), qPrintable(kProgram));
    QVERIFY2(!qgetenv("DISPLAY").isEmpty(), "run under an X display, e.g. xvfb-run -s -ac");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing");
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

void TestProgram::noDisplayGivesOneLine()
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(kProgram, {});
    QVERIFY(process.waitForFinished(kTimeoutMs));

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError()).trimmed().split(u'\n');
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.front().startsWith(QStringLiteral("Project1: cannot open a window: ")), qPrintable(lines.front()));
}

void TestProgram::startsWithEveryShapeOfSavedChoices_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("caption"); // of the main window after start-up
    QTest::addColumn<QString>("error");   // shown before the main window, or empty
    QTest::addColumn<QByteArray>("saved"); // "Create configuration file" then saves what was restored

    const QString before = QStringLiteral("VKX-305Q Trovix Setup Ver1.0");
    const QString after = QStringLiteral("Trovix Setup Ver1.0");
    const QByteArray defaults = "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1";
    const QByteArray restored = kOldSaved;
    const QByteArray disableOnly = "MotionSensitivity=0\r\nVideoSize=0\r\nFlicker=1";
    const auto row = [](const char* fixture, const QString& caption, const char* error, const QByteArray& saved) {
        const QString path = *fixture ? QStringLiteral(FIXTURES_DIR "/saved-choices/") + fixture : QString();
        QTest::newRow(*fixture ? fixture : "no file") << path << caption << QString::fromLatin1(error) << saved;
    };
    row("", before, "", defaults);
    row("as-written.txt", after, "", restored);
    row("lf-only.txt", after, "", restored);
    row("lone-cr.txt", after, "", restored);
    row("trailing-crlf.txt", after, "", restored);
    row("extra-lines.txt", after, "", "MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0");
    row("trailing-space.txt", after, "", "MotionSensitivity=1\r\nVideoSize=1\r\nFlicker=0");
    row("matches-nothing.txt", after, "", defaults);
    row("lf-cr.txt", after, "", disableOnly);
    row("empty.txt", before, "List index out of bounds (0)", defaults);
    row("one-line.txt", before, "List index out of bounds (1)", disableOnly);
    row("two-lines.txt", before, "List index out of bounds (2)", "MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=1");
    row("nul-in-first-line.txt", before, "List index out of bounds (1)", disableOnly);
    row("utf16.txt", before, "List index out of bounds (1)", defaults);
}

void TestProgram::startsWithEveryShapeOfSavedChoices()
{
    QFETCH(QString, fixture);
    QFETCH(QString, caption);
    QFETCH(QString, error);
    QFETCH(QByteArray, saved);
    if (!fixture.isEmpty())
        QVERIFY(QFile::copy(fixture, QStringLiteral("Save Config.txt")));
    const QString exactCaption = ExactTitle(caption);

    Program program;
    program.start();
    if (!error.isEmpty()) {
        // The error comes first, before the window shows.
        const QString box = program.waitForErrorBox();
        QVERIFY2(!box.isEmpty(), qPrintable(program.errors()));
        QVERIFY(VisibleWindow(testsupport::kMainWindowTitle).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(program.reports(), QStringList{"Project1: " + error}, kTimeoutMs);
        PressKeys(box, {"Return"});
    }
    QString window;
    QTRY_VERIFY2_WITH_TIMEOUT(!(window = VisibleWindow(exactCaption)).isEmpty() || !program.running(),
                              qPrintable(program.errors()), kTimeoutMs);
    QVERIFY2(!window.isEmpty(), qPrintable("no window titled " + caption + "; " + program.errors()));
    QCOMPARE(VisibleWindow(testsupport::kErrorBoxTitle), QString());

    PressKeys(window, {"Return"}); // "Create configuration file" saves the choices as restored
    QVERIFY(program.process().waitForFinished(kTimeoutMs));
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), saved);
    // Nothing was reported but the expected error.
    QCOMPARE(program.reports(), error.isEmpty() ? QStringList() : QStringList{"Project1: " + error});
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
    QTRY_VERIFY2_WITH_TIMEOUT(program.errors().contains(error), qPrintable(program.errors()), kTimeoutMs);
    PressKeys(box, {"Return"});

    // The window stays for another try; the old files are untouched.
    QTRY_VERIFY_WITH_TIMEOUT(VisibleWindow(testsupport::kErrorBoxTitle).isEmpty(), kTimeoutMs);
    QVERIFY(program.running());
    QCOMPARE(VisibleWindow(testsupport::kMainWindowTitle), window);
    QCOMPARE(ReadFile(QStringLiteral("setting.txt")), kOldSetting);
    QCOMPARE(ReadFile(QStringLiteral("Save Config.txt")), kOldSaved);

    QVERIFY(program.exitByKeyboard(window));
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.process().exitCode() == 0, qPrintable(program.errors()));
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

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
