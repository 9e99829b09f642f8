// What the window does: restoring the last choices at start, the three commands, and the clock.
// Real files in a temporary current directory.

#include "MessageBoxWatcher.h"
#include "Stamps.h"
#include "TestFiles.h"
#include "Unit1.h"
#include "Waiting.h"
#include "WorkingFolder.h"
#include "qt/Application.h"

#include <QtTest>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using testsupport::MessageBoxWatcher;
using testsupport::ReadFile;
using testsupport::StampNow;
using testsupport::VerifyStamped;
using testsupport::WriteFile;

namespace {

// Three lines parted by CR LF with none after the last, 43 bytes in all. The tests compare whole
// files with these texts, so a line end added here would fail them.
const QByteArray kSavedDisable1080P60Hz = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0";
const QByteArray kSavedDefaults = "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1";

// The radio buttons checked in each group, in the order motion, frame size, frequency.
QStringList CheckedRadioButtons(const QWidget& form)
{
    // The group boxes are visited in the order of the saved file's lines, so a result reads like
    // the file: 1, 0, 1 there is RadioButton19, RadioButton23, RadioButton21 here. All three
    // groups must exist, since what findChild returns is used at once.
    QStringList checked;
    for (const char* group : {"GroupBox7", "GroupBox9", "GroupBox8"}) {
        for (auto* button : form.findChild<QWidget*>(QLatin1String(group))->findChildren<QRadioButton*>()) {
            if (button->isChecked())
                checked << button->objectName();
        }
    }
    return checked;
}

} // namespace

// QtTest runs init() and cleanup() around every test and every row of its _data slot, so each row
// gets an empty folder, a new box watcher and no form. A test builds the form itself, after
// putting in the folder the files that the form is to find at start.
class TestCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void restore_data();
    void restore();
    void restoreIgnoresAFolderOfThatName();

    void create_data();
    void create();
    void createThenNextStartRestores();
    void defaultSetting();
    void returnStraightAfterStartCreates();
    void closingWithoutCommandWritesNothing_data();
    void closingWithoutCommandWritesNothing();
    void failedWriteKeepsWindowAndOlderFiles_data();
    void failedWriteKeepsWindowAndOlderFiles();

    void clockShowsEachTick();
    void typingIntoTheClockChangesNothing();

private:
    // Gives its result back instead of checking it with QVERIFY, which would return from this
    // helper only; callers wrap it in QVERIFY so that the test itself stops.
    [[nodiscard]] bool startForm();
    void click(const char* name);

    // Declared in the order they are needed: the folder before the form that reads it, the watcher
    // before the form that may show an error while it is being built. Destruction runs the other
    // way round, as cleanup() does.
    std::unique_ptr<testsupport::WorkingFolder> m_folder;
    std::unique_ptr<MessageBoxWatcher> m_boxes;
    std::unique_ptr<TForm1> m_form;
};

void TestCommands::init()
{
    m_folder = std::make_unique<testsupport::WorkingFolder>();
    QVERIFY(m_folder->isValid());
    m_boxes = std::make_unique<MessageBoxWatcher>();
}

void TestCommands::cleanup()
{
    // The form goes first, while its folder is still the current directory and the watcher still
    // stands. Resetting the folder brings back the previous directory and removes the temporary
    // one.
    m_form.reset();
    m_boxes.reset();
    m_folder.reset();
}

bool TestCommands::startForm()
{
    // The new form is built before the assignment destroys an older one, so in a test that calls
    // this twice the closed form still exists while the new one reads its files.
    m_form = std::make_unique<TForm1>();
    m_form->show();
    // Activation is the platform's answer to a request, delivered as an event: until it has come, the
    // application has no active window and so no focus widget for a key to go to.
    m_form->activateWindow();
    if (!QTest::qWaitForWindowActive(m_form.get()))
        return false;
    qt::FocusFirstControl(*m_form);
    return true;
}

void TestCommands::click(const char* name)
{
    auto* button = m_form->findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    // A radio button takes clicks only on its indicator and label, not on the empty space beside
    // them. A point 8 pixels from the left edge hits it whatever its width; the middle of a wide
    // button with a short label could miss.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

void TestCommands::restore_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("error");

    // In the order of CheckedRadioButtons: Enable, VideoSize 0 and Flicker 1 for the defaults;
    // Disable, 1080P and 60Hz for the restored choices.
    const QStringList defaults = {"RadioButton19", "RadioButton23", "RadioButton21"};
    const QStringList restored = {"RadioButton20", "RadioButton25", "RadioButton22"};
    const QString before = "VKX-305Q Trovix Setup Ver1.0";
    const QString after = "Trovix Setup Ver1.0";
    QTest::newRow("no file: defaults") << "" << defaults << before << "";
    QTest::newRow("as this program writes it") << "as-written.txt" << restored << after << "";
    QTest::newRow("LF only") << "lf-only.txt" << restored << after << "";
    QTest::newRow("lone CR") << "lone-cr.txt" << restored << after << "";
    QTest::newRow("final CR LF") << "trailing-crlf.txt" << restored << after << "";
    QTest::newRow("lines that match nothing still change the caption")
        << "matches-nothing.txt" << defaults << after << "";
    // The first line must match exactly, but the other two still count on their own: motion stays
    // at RadioButton19 while 1440P and 60Hz are taken over.
    QTest::newRow("trailing space leaves motion at its default")
        << "trailing-space.txt" << QStringList{"RadioButton19", "RadioButton24", "RadioButton22"} << after << "";
    // The number in the error is the index of the first line that is not there: 0 for an empty
    // file, 1 after one line, 2 after two. The caption changes only once all three lines were
    // read, so these rows keep the long one.
    QTest::newRow("empty file") << "empty.txt" << defaults << before << "List index out of bounds (0)";
    QTest::newRow("one line: applied before the error")
        << "one-line.txt" << QStringList{"RadioButton20", "RadioButton23", "RadioButton21"} << before
        << "List index out of bounds (1)";
    QTest::newRow("two lines: applied before the error")
        << "two-lines.txt" << QStringList{"RadioButton20", "RadioButton24", "RadioButton21"} << before
        << "List index out of bounds (2)";
}

void TestCommands::restore()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, checked);
    QFETCH(QString, caption);
    QFETCH(QString, error);

    if (!fixture.isEmpty())
        QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/saved-choices/") + fixture, "Save Config.txt"));
    // Built directly and not through startForm(), which would show it: what is checked below is
    // the work of the constructor alone.
    m_form = std::make_unique<TForm1>();

    // Any error was shown while the window was built, before it first showed.
    QCOMPARE(m_boxes->shown().size(), std::size_t(error.isEmpty() ? 0 : 1));
    if (!error.isEmpty())
        QCOMPARE(m_boxes->shown().front().text, error);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(CheckedRadioButtons(*m_form), checked);
    QCOMPARE(m_form->windowTitle(), caption);
}

void TestCommands::restoreIgnoresAFolderOfThatName()
{
    // A folder under the file's name counts as no file: no error box, the defaults and the long
    // caption.
    QVERIFY(QDir().mkdir("Save Config.txt"));
    QVERIFY(startForm());
    QVERIFY(m_boxes->shown().empty());
    QCOMPARE(CheckedRadioButtons(*m_form), (QStringList{"RadioButton19", "RadioButton23", "RadioButton21"}));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("VKX-305Q Trovix Setup Ver1.0"));
}

void TestCommands::create_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QByteArray>("saved");

    // The clicks go motion, frequency, frame size, while the file has frame size before frequency:
    // the order of the lines must not follow the order of the clicks.
    QTest::newRow("Disable, 60Hz, 1080P") << QStringList{"RadioButton20", "RadioButton22", "RadioButton25"}
                                          << kSavedDisable1080P60Hz;
    QTest::newRow("the defaults as they stand") << QStringList{} << kSavedDefaults;
    QTest::newRow("1440P only") << QStringList{"RadioButton24"}
                                << QByteArray("MotionSensitivity=1\r\nVideoSize=1\r\nFlicker=1");
}

void TestCommands::create()
{
    QFETCH(QStringList, clicks);
    QFETCH(QByteArray, saved);

    QVERIFY(startForm());
    for (const QString& name : clicks)
        click(name.toLatin1().constData());
    // The stamp is taken somewhere inside the click, so readings just before and just after it
    // bound the second it may show, even when the clock moves on in between.
    const QString earliest = StampNow();
    click("Button1");
    const QString latest = StampNow();

    const QByteArray setting = ReadFile("setting.txt");
    // 43 bytes of choices, 11 of line end and "DateTime=", 19 of stamp, then 20 and 14 for the
    // last two lines with their line ends: 107. All three rows have choices of the same length.
    QCOMPARE(setting.size(), 107);
    VerifyStamped(setting, saved + "\r\nDateTime=", earliest, latest, "\r\nTimeStampLogoTXT=@\r\nSensorFlip=1");
    QCOMPARE(ReadFile("Save Config.txt"), saved);
    QVERIFY(!m_form->isVisible());
    QVERIFY(m_boxes->shown().empty());
}

void TestCommands::createThenNextStartRestores()
{
    QVERIFY(startForm());
    for (const char* name : {"RadioButton20", "RadioButton22", "RadioButton25"})
        click(name);
    click("Button1");
    QVERIFY(!m_form->isVisible());

    // The same folder serves both starts, so the second form finds the file the first one wrote,
    // and its short caption shows that it was read.
    QVERIFY(startForm());
    QCOMPARE(CheckedRadioButtons(*m_form), (QStringList{"RadioButton20", "RadioButton25", "RadioButton22"}));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Trovix Setup Ver1.0"));
}

void TestCommands::defaultSetting()
{
    QVERIFY(startForm());
    // None of these three is a default, so the defaults checked and written afterwards can only
    // come from the command.
    for (const char* name : {"RadioButton20", "RadioButton22", "RadioButton24"})
        click(name);
    const QString earliest = StampNow();
    click("Button3");
    const QString latest = StampNow();

    const QByteArray setting = ReadFile("setting.txt");
    // This command ends the file at the stamp: 43 + 11 + 19 = 73, the 34 bytes of the last two
    // lines being left out.
    QCOMPARE(setting.size(), 73);
    VerifyStamped(setting, kSavedDefaults + "\r\nDateTime=", earliest, latest, "");
    QCOMPARE(ReadFile("Save Config.txt"), kSavedDefaults);
    QCOMPARE(CheckedRadioButtons(*m_form), (QStringList{"RadioButton19", "RadioButton23", "RadioButton21"}));
    QVERIFY(!m_form->isVisible());
}

void TestCommands::returnStraightAfterStartCreates()
{
    QVERIFY(WriteFile("Save Config.txt", kSavedDisable1080P60Hz));
    QVERIFY(startForm());
    // No click or Tab comes before the key, so it reaches whatever has the focus at start. The
    // saved choices differ from the defaults in all three lines, which tells Create from "Default
    // setting" by what is written.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QCOMPARE(ReadFile("setting.txt").left(kSavedDisable1080P60Hz.size()), kSavedDisable1080P60Hz);
    QVERIFY(!m_form->isVisible());
}

void TestCommands::closingWithoutCommandWritesNothing_data()
{
    QTest::addColumn<bool>("byExitButton");
    QTest::newRow("Exit") << true;
    QTest::newRow("the close box") << false;
}

void TestCommands::closingWithoutCommandWritesNothing()
{
    QFETCH(bool, byExitButton);

    QVERIFY(startForm());
    // A choice is changed first, so that there would be something to save.
    click("RadioButton20");
    if (byExitButton)
        click("Button2");
    else
        QVERIFY(m_form->close());
    QVERIFY(!m_form->isVisible());
    // Hidden entries are listed too, so a temporary file left behind would also show.
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
}

void TestCommands::failedWriteKeepsWindowAndOlderFiles_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("checkedAfterFailure");
    QTest::addColumn<QByteArray>("savedOnRetry");

    // Disable is checked before the command. "Default setting" checks the defaults before it writes.
    const QStringList disable = {"RadioButton20", "RadioButton23", "RadioButton21"};
    const QStringList defaults = {"RadioButton19", "RadioButton23", "RadioButton21"};
    const QByteArray savedDisable = "MotionSensitivity=0\r\nVideoSize=0\r\nFlicker=1";
    // Both files are ready before either is replaced: a blocked second file leaves the first as it was.
    const QString settingBlocked = "Cannot create file setting.txt (Is a directory); nothing was changed.";
    const QString savedBlocked = "Cannot create file Save Config.txt (Is a directory); nothing was changed.";
    QTest::newRow("Create, setting.txt blocked") << "Button1" << "setting.txt" << settingBlocked << disable
                                                 << savedDisable;
    QTest::newRow("Create, Save Config.txt blocked") << "Button1" << "Save Config.txt" << savedBlocked << disable
                                                     << savedDisable;
    QTest::newRow("Default setting, setting.txt blocked") << "Button3" << "setting.txt" << settingBlocked
                                                          << defaults << kSavedDefaults;
    QTest::newRow("Default setting, Save Config.txt blocked")
        << "Button3" << "Save Config.txt" << savedBlocked << defaults << kSavedDefaults;
}

void TestCommands::failedWriteKeepsWindowAndOlderFiles()
{
    QFETCH(QString, command);
    QFETCH(QString, blocked);
    QFETCH(QString, error);
    QFETCH(QStringList, checkedAfterFailure);
    QFETCH(QByteArray, savedOnRetry);

    // A folder where the file should go makes the write fail.
    QVERIFY(QDir().mkdir(blocked));
    // Unlike anything the commands would write in these rows, so that a replaced file cannot be
    // taken for the old one.
    const QByteArray oldSetting = "MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0\r\nDateTime=2020-01-01@00:00:00";
    if (blocked != "setting.txt")
        QVERIFY(WriteFile("setting.txt", oldSetting));
    QVERIFY(startForm());
    click("RadioButton20");
    click(command.toLatin1().constData());

    QCOMPARE(m_boxes->shown().size(), std::size_t{1});
    QCOMPARE(m_boxes->shown().front().text, error);
    QVERIFY(m_form->isVisible());
    QCOMPARE(CheckedRadioButtons(*m_form), checkedAfterFailure);
    // Neither file was touched, and nothing of ours is left beside them.
    if (blocked == "setting.txt")
        QVERIFY(!QFile::exists("Save Config.txt"));
    else
        QCOMPARE(ReadFile("setting.txt"), oldSetting);
    // With setting.txt blocked only the blocking folder is there; otherwise that folder and the
    // old setting.txt. Any more would be a leftover of the failed write.
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
             blocked == "setting.txt" ? 1 : 2);

    // Once the cause is gone, the same command succeeds.
    QVERIFY(QDir().rmdir(blocked));
    // Nothing is chosen again: the window still holds the choices checked after the failure, and
    // those are what the retry saves.
    click(command.toLatin1().constData());
    QCOMPARE(ReadFile("Save Config.txt"), savedOnRetry);
    QVERIFY(!m_form->isVisible());
}

void TestCommands::clockShowsEachTick()
{
    // Read before the form exists, so every tick of its clock comes later.
    const QString started = StampNow();
    QVERIFY(startForm());
    auto* clock = m_form->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    // The first tick comes at the start of the next second, not at once: the three spaces until then.
    QCOMPARE(clock->text(), QStringLiteral("   "));

    // Seven spaces and a stamp of 19 characters make the 26 that tell a tick from the three spaces
    // at start.
    WAIT_COMPARE(clock->text().size(), 26, 10000);
    const QString latest = StampNow();
    QVERIFY(clock->text().startsWith(QString(7, u' ')));
    VerifyStamped(clock->text().toLatin1(), QByteArray(7, ' '), started, latest, "");
    // VerifyStamped also accepts a stamp equal to the start; the first tick must show a later
    // second. Stamps compare as text because their fields have fixed widths and run from year to
    // second.
    QVERIFY2(clock->text().mid(7) > started, qPrintable(clock->text() + QStringLiteral(", started at ") + started));

    // The next tick shows the next second.
    const QString first = clock->text();
    WAIT_VERIFY(clock->text() != first, 10000);
    // Both texts begin with the same seven spaces, so the comparison is decided by the stamps.
    QVERIFY(clock->text() > first);
}

void TestCommands::typingIntoTheClockChangesNothing()
{
    QVERIFY(startForm());
    auto* clock = m_form->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    clock->setFocus(Qt::MouseFocusReason);
    clock->selectAll();
    QTest::keyClicks(clock, QStringLiteral("1999-01-01@00:00:00"));
    QCOMPARE(clock->text(), QStringLiteral("1999-01-01@00:00:00"));

    // The typed text has 19 characters, so a length of 26 means that a tick has replaced it.
    WAIT_COMPARE(clock->text().size(), 26, 2500);
    QVERIFY(clock->text().startsWith(QStringLiteral("       ") + QString::number(QDate::currentDate().year())));

    // Typed again right before the command, so that it may still stand in the clock when the file
    // is written: the stamp must come from the time and not from the field.
    QTest::keyClicks(clock, QStringLiteral("1999"));
    click("Button1");
    QVERIFY(!ReadFile("setting.txt").contains("1999"));
}

// The generated .moc file has to be included after the class, since a Q_OBJECT class defined in a
// .cpp file has its meta-object code compiled along with it.
QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
