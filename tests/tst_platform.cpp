// The application layer: the title rule, the error box, the guard around event handlers, where the window
// goes on the screen, and how a folder's name is shown.

#include "MessageBoxWatcher.h"
#include "qt/Application.h"
#include "qt/ApplicationTitle.h"
#include "qt/ErrorBox.h"
#include "qt/HandlerGuard.h"
#include "qt/OuterFrame.h"
#include "qt/ReadablePath.h"

#include <QtTest>

#include <stdexcept>

using testsupport::MessageBoxWatcher;

namespace {

// Something that emits a signal and checks that it gets control back afterwards.
class Emitter : public QObject {
    Q_OBJECT
signals:
    void fired();
};

// Has no Q_OBJECT because it declares no signals or slots of its own; the test reaches onFired()
// through a lambda and passes this object as the receiver.
class ThrowingHandler : public QObject {
public:
    void onFired()
    {
        // Counted before the throw, so the count shows that the handler was entered although it
        // never returns normally.
        ++calls;
        throw std::runtime_error("Handler failed");
    }
    int calls = 0;
};

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void applicationTitle_data();
    void applicationTitle();
    void errorBoxText_data();
    void errorBoxText();
    void guardShowsWhatEscapes_data();
    void guardShowsWhatEscapes();
    void guardSwallowsAbortSilently();
    void guardedSignalHandlerLetsTheSenderGoOn();
    void outerFrameFitsTheScreen_data();
    void outerFrameFitsTheScreen();
    void readablePath_data();
    void readablePath();
    // Stays last: Qt Test runs the slots in the order they are declared, and the German texts
    // installed here are not removed again, so a test placed after it would run with them.
    void qtTextsInTheUsersLanguage();
};

// The rows pin down the order of the steps: the folder goes first, then everything from the first
// dot, and then all letters but the first are lowered. "/opt/PROJECT1.EXE" becomes "PROJECT1.EXE",
// "PROJECT1" and at last "Project1".
void TestPlatform::applicationTitle_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("title");

    QTest::newRow("plain name") << "/usr/bin/Project1" << "Project1";
    // A backslash separates folders on Linux too.
    QTest::newRow("Windows path and extension") << "C:\\Program Files\\Trovix\\Project1.exe" << "Project1";
    QTest::newRow("upper case after the first letter is lowered") << "/opt/PROJECT1.EXE" << "Project1";
    QTest::newRow("the first letter is kept as it is") << "project1" << "project1";
    QTest::newRow("cut at the first dot") << "./trovix.setup.bin" << "trovix";
    // Cutting at the dot before dropping the folder would leave "/home/a" and so give "A" or "a"
    // instead of "Setup".
    QTest::newRow("a dot in a folder name does not count") << "/home/a.b/SetUp" << "Setup";
    QTest::newRow("leading dot leaves nothing") << "/tmp/.hidden" << "";
    QTest::newRow("non-ASCII letters") << "/usr/bin/ÄRGER" << "Ärger";
    QTest::newRow("empty") << "" << "";
}

void TestPlatform::applicationTitle()
{
    QFETCH(QString, executable);
    QFETCH(QString, title);
    QCOMPARE(qt::ApplicationTitleFromExecutable(executable), title);
}

// A full stop is added only when the last byte is greater than '.' (0x2E). So ')' (0x29) and '-'
// (0x2D) end the text as they are, while '/' (0x2F), digits and letters get one.
void TestPlatform::errorBoxText_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty gets nothing") << QByteArray("") << "";
    QTest::newRow("letter gets a full stop") << QByteArray("Cannot open file Save Config.txt")
                                             << "Cannot open file Save Config.txt.";
    QTest::newRow("digit gets a full stop") << QByteArray("Error 5") << "Error 5.";
    QTest::newRow("closing parenthesis sorts before '.'")
        << QByteArray("List index out of bounds (1)") << "List index out of bounds (1)";
    QTest::newRow("full stop is not doubled") << QByteArray("Done.") << "Done.";
    QTest::newRow("'!' sorts before '.'") << QByteArray("Stop!") << "Stop!";
    QTest::newRow("'-' and ',' sort before '.'") << QByteArray("a -") << "a -";
    QTest::newRow("space sorts before '.'") << QByteArray("trailing ") << "trailing ";
    QTest::newRow("'/' sorts after '.'") << QByteArray("folder /") << "folder /.";
    // The last byte, 0xA9, has to be compared as unsigned: as a signed char it would be negative,
    // sort before '.' and get no full stop.
    QTest::newRow("8-bit byte sorts after '.'") << QByteArray("caf\xc3\xa9") << QString::fromUtf8("café.");
}

void TestPlatform::errorBoxText()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, text);
    QCOMPARE(qt::ErrorBoxText(std::string_view(message.constData(), message.size())), text);
}

void TestPlatform::guardShowsWhatEscapes_data()
{
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QString>("text");

    // Local to this function, so the test itself compares with the plain number: 0 is
    // StdException, and anything else throws the int.
    enum { StdException, OtherObject };
    QTest::newRow("an exception: its message") << int(StdException) << "Cannot open file Save Config.txt.";
    QTest::newRow("any other object: an empty message") << int(OtherObject) << "";
}

void TestPlatform::guardShowsWhatEscapes()
{
    QFETCH(int, thrown);
    QFETCH(QString, text);

    // Must exist before the guard runs, since the box comes up inside RunGuarded.
    MessageBoxWatcher watcher;
    qt::RunGuarded([&] {
        if (thrown == 0)
            throw std::runtime_error("Cannot open file Save Config.txt");
        // An int carries no message, yet the box must still appear; its text stays empty because
        // an empty message gets no full stop.
        throw 42;
    });

    // QCOMPARE leaves the function when it fails, so front() below is never called on an empty
    // list.
    QCOMPARE(watcher.shown().size(), std::size_t{1});
    const auto& box = watcher.shown().front();
    QCOMPARE(box.text, text);
    QCOMPARE(box.caption, QStringLiteral("tst_platform"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(box.applicationModal);
}

void TestPlatform::guardSwallowsAbortSilently()
{
    MessageBoxWatcher watcher;
    qt::RunGuarded([] { throw qt::Abort(); });
    QCOMPARE(watcher.shown().size(), std::size_t{0});
}

void TestPlatform::guardedSignalHandlerLetsTheSenderGoOn()
{
    MessageBoxWatcher watcher;
    Emitter emitter;
    ThrowingHandler handler;
    qt::ConnectGuarded(&emitter, &Emitter::fired, &handler, [&handler] { handler.onFired(); });

    // Fired twice: the second call shows that the exception neither reached the sender nor cost
    // the handler its connection.
    emit emitter.fired();
    emit emitter.fired();

    QCOMPARE(handler.calls, 2);
    QCOMPARE(watcher.shown().size(), std::size_t{2});
    QCOMPARE(watcher.shown().back().text, QStringLiteral("Handler failed."));
}

// The designed frame ends at 181 + 929 = 1110 across and 142 + 606 = 748 down. It is moved only as
// far as it must be, and cut only where the available area is smaller than the frame.
void TestPlatform::outerFrameFitsTheScreen_data()
{
    QTest::addColumn<QRect>("available"); // the screen minus panels, in Qt's (scaled) pixels
    QTest::addColumn<QRect>("placed");

    const QRect designed(181, 142, 929, 606);
    QTest::newRow("1280x1024 at scale 1: as designed") << QRect(0, 0, 1280, 1024) << designed;
    QTest::newRow("1920x1080 with a top panel: as designed") << QRect(0, 32, 1920, 1048) << designed;
    // 748 is past the bottom at 720, so the top moves to 720 - 606 = 114; the left edge stays.
    QTest::newRow("1366x768 with a bottom panel: up just enough")
        << QRect(0, 0, 1366, 720) << QRect(181, 114, 929, 606);
    // 929 is wider than 853, so the frame starts at 0 and takes the full width; the height still
    // fits, with its top at 682 - 606 = 76.
    QTest::newRow("1280x1024 at scale 1.5 (853x682): left and up, cut to the width")
        << QRect(0, 0, 853, 682) << QRect(0, 76, 853, 606);
    QTest::newRow("1366x768 at scale 2 (683x384): the whole screen")
        << QRect(0, 0, 683, 384) << QRect(0, 0, 683, 384);
    // The area begins at x = 1280, so the frame moves right from 181 to that edge.
    QTest::newRow("a second screen to the right, at scale 1.5")
        << QRect(1280, 0, 1280, 720) << QRect(1280, 114, 929, 606);
}

void TestPlatform::outerFrameFitsTheScreen()
{
    QFETCH(QRect, available);
    QFETCH(QRect, placed);

    // The same rectangle as `designed` in the data function; the two must be changed together.
    const QRect fitted = qt::FitOuterFrame(QRect(181, 142, 929, 606), available);
    QCOMPARE(fitted, placed);
    QVERIFY(available.contains(fitted));
}

// Valid UTF-8 is shown as it is; each byte that is not part of a valid sequence appears as a
// backslash, an x and two upper-case hex digits.
void TestPlatform::readablePath_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("ASCII") << QByteArray("/home/user/card") << "/home/user/card";
    // The literal is split after \xa9 because the d of "dia" would otherwise be read as another
    // hex digit of the escape.
    QTest::newRow("UTF-8 of two, three and four bytes")
        << QByteArray("/m\xc3\xa9" "dia/\xe2\x82\xac/\xf0\x9f\x93\xb7") << QString::fromUtf8("/m\xc3\xa9" "dia/\xe2\x82\xac/\xf0\x9f\x93\xb7");
    QTest::newRow("a Latin-1 byte") << QByteArray("/media/caf\xe9") << "/media/caf\\xE9";
    QTest::newRow("a sequence cut short") << QByteArray("/a\xe2\x82") << "/a\\xE2\\x82";
    // Decoded carelessly, C0 AF would give '/', and the name would seem to hold a folder separator
    // that is not there.
    QTest::newRow("an overlong slash is no slash") << QByteArray("/a\xc0\xaf") << "/a\\xC0\\xAF";
    QTest::newRow("a UTF-16 surrogate in UTF-8") << QByteArray("/\xed\xa0\x80") << "/\\xED\\xA0\\x80";
    QTest::newRow("nothing") << QByteArray() << "";
}

void TestPlatform::readablePath()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(qt::ReadablePath(std::string_view(bytes.constData(), bytes.size())), shown);
}

void TestPlatform::qtTextsInTheUsersLanguage()
{
    // Debian ships Qt's translations (qt6-translations-l10n); the clock box's context menu, for one.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copy"));
    QVERIFY(qt::InstallQtTranslations(QLocale(QLocale::German, QLocale::Germany)));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Kopieren"));
    // A language without Qt translations must be reported as false, not as installed.
    QVERIFY(!qt::InstallQtTranslations(QLocale(QLocale::Tswana)));
}

// The message boxes need the QApplication this macro creates in a Qt Widgets build; the .moc file
// is included below because the Q_OBJECT classes are declared in this .cpp.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
