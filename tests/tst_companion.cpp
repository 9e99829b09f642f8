// The command-line companion, run as a script runs it (no display, its standard input left open and
// never written to), written once and run against each program (TROVIX_PROGRAM=linux: the Linux program,
// started by the name it is installed under; windows: trovix-setup.exe under Wine): every choice and
// flavour byte for byte, choices taken from each folder, a folder it must not write, FAT cards with one
// write-protected, a folder held by another copy's write, bad command lines, what --show tells of every
// sample Save Config.txt, and the recipes of the user's guide as they are written there. Every stamp is
// checked in a time zone far from UTC.

#include "AnotherCopyWriting.h"
#include "FatCard.h"
#include "NoRenameOverCard.h"
#include "ProgramUnderTest.h"
#include "SampleSavedChoices.h"
#include "Stamps.h"
#include "TestFiles.h"
#include "Waiting.h"
#include "WineRelayTrace.h"
#include "WorkingFolder.h"

#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <ctime>
#include <memory>
#include <utility>

#include <unistd.h>

using testsupport::ReadFile;
using testsupport::ReportedPathOf;
using testsupport::StampNow;
using testsupport::System;
using testsupport::VerifyStamped;
using testsupport::WriteFile;

namespace {

// An emulated 32-bit Wine takes up to twenty seconds to start a program on a busy machine.
constexpr int kTimeoutMs = 2 * testsupport::kDesktopTimeoutMs;
const QByteArray kDefaults = "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1";
const QByteArray kDisable1080P60Hz = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0";
const QByteArray kFullTail = "\r\nTimeStampLogoTXT=@\r\nSensorFlip=1";
const QByteArray kTimeZone = "Asia/Kathmandu";

struct Finished {
    int status = -1;
    QStringList out;
    QStringList err;
    QString failure; // why it did not end by itself, or empty
    QByteArray bytesOut; // standard output as it came
    QByteArray bytesErr; // standard error as it came
};

// The lines of a program's output, each ended as its system ends lines in a file or a pipe (CR LF on
// Windows, for the .bat files and tools that read them; LF on Linux): a line ended otherwise keeps
// what is left of its end, and compares unequal.
QStringList LinesOf(const QByteArray& bytes, System system)
{
    QStringList lines = QString::fromUtf8(bytes).split(system == System::Windows ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString Absolute(const QString& folder)
{
    return QDir(folder).absolutePath();
}

// The lines naming both files written into `folder`, as the program prints them: after the folder as
// it was given, with its own separator (a backslash on Windows where it has none of its own).
QStringList WrittenIn(System system, const QString& folder)
{
    const bool slashes = system == System::Linux || (folder.contains(u'/') && !folder.contains(u'\\'));
    const QString separator = folder.endsWith(u'/') || folder.endsWith(u'\\') ? QString() : slashes ? QStringLiteral("/") : QStringLiteral("\\");
    return {folder + separator + QStringLiteral("setting.txt"), folder + separator + QStringLiteral("Save Config.txt")};
}

QStringList EntriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The option word of a choice named in the window's words: "Disable" is motion=disable, "60Hz" flicker=60.
// The code that follows "<!-- recipe: NAME -->" in the user's guide, as it is written there.
QString Recipe(const QString& name)
{
    QFile guide(QStringLiteral(GUIDE_PATH));
    if (!guide.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(guide.readAll());
    const qsizetype marker = text.indexOf(QStringLiteral("<!-- recipe: ") + name + QStringLiteral(" -->"));
    const qsizetype start = text.indexOf(u'\n', text.indexOf(QLatin1String("```"), marker)) + 1;
    const qsizetype end = text.indexOf(QLatin1String("\n```"), start);
    return marker < 0 || start <= 0 || end < 0 ? QString() : text.mid(start, end - start + 1);
}

// Whether process `pid` has a child named `name` that is waiting in poll() (what findmnt --poll does
// once it has read the mount table): its pid, or 0.
pid_t ChildWaitingInPoll(qint64 pid, const QByteArray& name)
{
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ..."
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> after = line.mid(close + 2).split(' ');
        if (line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1) != name || after.size() < 2 || after[1].toLongLong() != pid)
            continue;
        QFile wchan(QStringLiteral("/proc/%1/wchan").arg(entry));
        if (wchan.open(QIODevice::ReadOnly) && wchan.readAll().contains("poll"))
            return entry.toInt();
    }
    return 0;
}

QString ChoicesLine(const QStringList& names)
{
    QString motion = QStringLiteral("-"), flicker = QStringLiteral("-"), size = QStringLiteral("-");
    for (const QString& name : names) {
        if (name.endsWith(QLatin1String("Hz")))
            flicker = name.chopped(2);
        else if (name.endsWith(u'P'))
            size = name.chopped(1);
        else
            motion = name.toLower();
    }
    return QStringLiteral("motion=%1 flicker=%2 size=%3").arg(motion, flicker, size);
}

} // namespace

class TestCompanion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void writesEveryChoiceAndFlavourByteForByte();
    void takesTheChoicesNotGivenFromEachFolder();
    void writesAFolderItCannotReadOnlyWithEveryChoiceGiven();
    void writesSeveralFatCardsAndTellsTheWriteProtectedOne();
    void writesACardWhoseFileSystemWillNotRenameOverAFileAgainAndAgain();
    void waitsForAnotherCopysWriteAndTellsOneThatDoesNotEnd();
    void aWrongCommandLineWritesNothing_data();
    void aWrongCommandLineWritesNothing();
    void showsWhatEverySampleHolds();
    void answersHelpAndVersion();
    void answersWithoutTheWindowsLibraries();
    void handsTheWindowOnlyTheCommandLinesItTakes_data();
    void handsTheWindowOnlyTheCommandLinesItTakes();
    void namesEachFolderAsGivenAndEndsRecordsWithNul();
    void runsWithItsStandardInputClosed();
    void neverWaitsOnWindowsBoxForAMissingDisk();
    void failsWhereItsOutputCannotBeWritten();
    void keepsItsLinesWholeInALogSharedWithAnotherRun();
    void writesTenCardsAsTheGuideHasIt();
    void stampsEachCardPutInAsTheGuideHasIt();

private:
    // Runs the program with `arguments` in the current folder, as a script does; `prefix` comes before
    // it (a shell that closes a descriptor, say).
    Finished run(const QStringList& arguments, const QStringList& prefix = {}, QProcess* process = nullptr);
    // Starts it and leaves it running.
    void start(QProcess& process, const QStringList& arguments, const QStringList& prefix = {});
    QString commandName() const;
    // Where the Windows program sees drive `letter`: `folder`, until the object ends.
    std::shared_ptr<void> mapDrive(QChar letter, const QString& folder);

    System m_system = System::Linux;
    QString m_executable; // the companion, by the name it is used under
    std::unique_ptr<QTemporaryDir> m_installed;
    std::unique_ptr<testsupport::WineSession> m_wineSession;
    std::unique_ptr<testsupport::WorkingFolder> m_folder;
};

void TestCompanion::initTestCase()
{
    m_system = testsupport::SystemUnderTest();
    qInfo("testing the companion of %s", qPrintable(testsupport::NameOf(m_system)));
    if (m_system == System::Windows) {
        m_executable = qEnvironmentVariable("TROVIX_COMPANION_EXE");
        QVERIFY2(QFileInfo(m_executable).isFile(), qPrintable(m_executable));
        m_wineSession = std::make_unique<testsupport::WineSession>(testsupport::WinePrefix());
    } else {
        // As it is installed: the program, by the command's name.
        m_installed = std::make_unique<QTemporaryDir>();
        QVERIFY(m_installed->isValid());
        m_executable = m_installed->filePath(QStringLiteral("trovix-setup"));
        QVERIFY(QFile::link(QStringLiteral(COMPANION_PATH), m_executable));
    }
    qputenv("TZ", kTimeZone);
    tzset();
}

void TestCompanion::cleanupTestCase()
{
    m_wineSession.reset();
}

void TestCompanion::init()
{
    m_folder = std::make_unique<testsupport::WorkingFolder>();
    QVERIFY(m_folder->isValid());
}

void TestCompanion::cleanup()
{
    m_folder.reset();
}

QString TestCompanion::commandName() const
{
    QString name = QFileInfo(m_executable).fileName();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return name;
}

void TestCompanion::start(QProcess& process, const QStringList& arguments, const QStringList& prefix)
{
    // No display: a window it opened would end it with an error.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QStringList command = prefix;
    if (m_system == System::Windows) {
        environment.insert(testsupport::WineEnvironment(testsupport::WinePrefix()));
        command << QStringLiteral("wine");
    }
    command << m_executable << arguments;
    process.setProcessEnvironment(environment);
    // Its standard input stays open and is never written: a program that read it would wait for ever.
    process.start(command.takeFirst(), command);
}

Finished TestCompanion::run(const QStringList& arguments, const QStringList& prefix, QProcess* prepared)
{
    QProcess own;
    QProcess& process = prepared ? *prepared : own;
    start(process, arguments, prefix);
    Finished finished;
    if (!process.waitForFinished(kTimeoutMs)) {
        finished.failure = QStringLiteral("did not end: ") + arguments.join(u' ');
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() != QProcess::NormalExit) {
        finished.failure = QStringLiteral("crashed");
    }
    finished.status = process.exitCode();
    finished.bytesOut = process.readAllStandardOutput();
    finished.out = LinesOf(finished.bytesOut, m_system);
    finished.bytesErr = process.readAllStandardError();
    finished.err = LinesOf(finished.bytesErr, m_system);
    return finished;
}

void TestCompanion::writesEveryChoiceAndFlavourByteForByte()
{
    struct Row {
        QStringList options;
        QByteArray choices;
        QByteArray tail; // after the stamp
        QString shown;   // what --show then tells
        QString kind;    // and of which command setting.txt is
    };
    // Each value of each choice at least once, both ways of giving a value, and "Default setting".
    const QList<Row> rows = {
        {{}, kDefaults, kFullTail, QStringLiteral("motion=enable flicker=50 size=2160"), QStringLiteral("create")},
        {{"--motion", "disable", "--flicker=60", "--size", "1080"}, kDisable1080P60Hz, kFullTail,
         QStringLiteral("motion=disable flicker=60 size=1080"), QStringLiteral("create")},
        {{"--motion=enable", "--flicker", "60", "--size=1440"}, "MotionSensitivity=1\r\nVideoSize=1\r\nFlicker=0", kFullTail,
         QStringLiteral("motion=enable flicker=60 size=1440"), QStringLiteral("create")},
        {{"--size", "2160", "--motion", "Disable", "--flicker", "50Hz"}, "MotionSensitivity=0\r\nVideoSize=0\r\nFlicker=1",
         kFullTail, QStringLiteral("motion=disable flicker=50 size=2160"), QStringLiteral("create")},
        {{"--default"}, kDefaults, "", QStringLiteral("motion=enable flicker=50 size=2160"), QStringLiteral("default")},
    };
    QStringList folders;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const QString folder = QStringLiteral("card%1").arg(i + 1);
        QVERIFY(QDir().mkdir(folder));
        folders << folder;
        const QString earliest = StampNow();
        const Finished finished = run(QStringList{"--write"} + row.options + QStringList{folder});
        const QString latest = StampNow();
        QVERIFY2(finished.failure.isEmpty(), qPrintable(finished.failure));
        QCOMPARE(finished.err, QStringList{});
        QCOMPARE(finished.status, 0);
        QCOMPARE(finished.out, WrittenIn(m_system, folder));
        QCOMPARE(EntriesOf(folder), (QStringList{"Save Config.txt", "setting.txt"}));
        QCOMPARE(ReadFile(folder + QStringLiteral("/Save Config.txt")), row.choices);
        VerifyStamped(ReadFile(folder + QStringLiteral("/setting.txt")), row.choices + "\r\nDateTime=", earliest, latest, row.tail);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(ReadFile(QStringLiteral("card5/setting.txt")).size(), 73);
    QCOMPARE(ReadFile(QStringLiteral("card2/setting.txt")).size(), 107);

    // What it wrote, it shows: the choices of both files, and the stamp as written.
    const Finished shown = run(QStringList{"--show"} + folders);
    QVERIFY2(shown.failure.isEmpty(), qPrintable(shown.failure));
    QStringList expected;
    for (int i = 0; i < rows.size(); ++i) {
        const QString stamp = QString::fromLatin1(ReadFile(folders[i] + QStringLiteral("/setting.txt")).mid(rows[i].choices.size() + 11, 19));
        expected << folders[i] + QStringLiteral(": Save Config.txt: ") + rows[i].shown
                 << folders[i] + QStringLiteral(": setting.txt: ") + rows[i].shown + QStringLiteral(" DateTime=") + stamp
                 << folders[i] + QStringLiteral(": kind: ") + rows[i].kind << folders[i] + QStringLiteral(": pair: agree");
    }
    QCOMPARE(shown.out, expected);
    QCOMPARE(shown.err, QStringList{});
    QCOMPARE(shown.status, 0);

    // A fresh clock for every card, as the guide's watcher gives each card put in: each keeps its
    // settings and its kind of setting.txt, "Default setting"'s included.
    const QString earliest = StampNow();
    const Finished restamped = run(QStringList{"--write"} + folders);
    const QString latest = StampNow();
    QVERIFY2(restamped.failure.isEmpty(), qPrintable(restamped.failure));
    QCOMPARE(restamped.err, QStringList{});
    QCOMPARE(restamped.status, 0);
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(ReadFile(folders[i] + QStringLiteral("/Save Config.txt")), rows[i].choices);
        VerifyStamped(ReadFile(folders[i] + QStringLiteral("/setting.txt")), rows[i].choices + "\r\nDateTime=", earliest, latest,
                      rows[i].tail);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestCompanion::takesTheChoicesNotGivenFromEachFolder()
{
    const QString samples = QStringLiteral(FIXTURES_DIR "/saved-choices/");
    for (const char* folder : {"as-written", "trailing-space", "empty-folder"})
        QVERIFY(QDir().mkdir(QString::fromLatin1(folder)));
    QVERIFY(QFile::copy(samples + QStringLiteral("as-written.txt"), QStringLiteral("as-written/Save Config.txt")));
    QVERIFY(QFile::copy(samples + QStringLiteral("trailing-space.txt"), QStringLiteral("trailing-space/Save Config.txt")));

    // One choice given: the others are each folder's own, as its window would show them.
    const Finished finished = run({"--write", "--size", "1440", "as-written", "trailing-space", "empty-folder"});
    QVERIFY2(finished.failure.isEmpty(), qPrintable(finished.failure));
    QCOMPARE(finished.err, QStringList{});
    QCOMPARE(finished.status, 0);
    QCOMPARE(finished.out, WrittenIn(m_system, "as-written") + WrittenIn(m_system, "trailing-space")
                               + WrittenIn(m_system, "empty-folder"));
    QCOMPARE(ReadFile(QStringLiteral("as-written/Save Config.txt")), "MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0");
    QCOMPARE(ReadFile(QStringLiteral("trailing-space/Save Config.txt")), "MotionSensitivity=1\r\nVideoSize=1\r\nFlicker=0");
    QCOMPARE(ReadFile(QStringLiteral("empty-folder/Save Config.txt")), "MotionSensitivity=1\r\nVideoSize=1\r\nFlicker=1");

    // None given: a card gets a fresh clock with the settings it has.
    const QByteArray old = kDisable1080P60Hz + "\r\nDateTime=2026-01-01@08:00:00" + kFullTail;
    QVERIFY(WriteFile(QStringLiteral("as-written/setting.txt"), old));
    QVERIFY(WriteFile(QStringLiteral("as-written/Save Config.txt"), kDisable1080P60Hz));
    const QString earliest = StampNow();
    const Finished restamped = run({"--write", "as-written"});
    const QString latest = StampNow();
    QVERIFY2(restamped.failure.isEmpty(), qPrintable(restamped.failure));
    QCOMPARE(restamped.status, 0);
    QCOMPARE(ReadFile(QStringLiteral("as-written/Save Config.txt")), kDisable1080P60Hz);
    VerifyStamped(ReadFile(QStringLiteral("as-written/setting.txt")), kDisable1080P60Hz + "\r\nDateTime=", earliest, latest, kFullTail);
}

void TestCompanion::writesAFolderItCannotReadOnlyWithEveryChoiceGiven()
{
    // A Save Config.txt too short to read, and a pair that disagrees: neither is written over unless
    // every choice is given; the folder beside them is written all the same.
    const QByteArray old = kDisable1080P60Hz + "\r\nDateTime=2026-01-01@08:00:00" + kFullTail;
    for (const char* folder : {"short", "disagrees", "fine"})
        QVERIFY(QDir().mkdir(QString::fromLatin1(folder)));
    QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/saved-choices/one-line.txt"), QStringLiteral("short/Save Config.txt")));
    QVERIFY(WriteFile(QStringLiteral("disagrees/Save Config.txt"), kDefaults));
    QVERIFY(WriteFile(QStringLiteral("disagrees/setting.txt"), old));

    const Finished refused = run({"--write", "--flicker", "60", "short", "disagrees", "fine"});
    QVERIFY2(refused.failure.isEmpty(), qPrintable(refused.failure));
    QCOMPARE(refused.status, 1);
    QCOMPARE(refused.out, WrittenIn(m_system, "fine"));
    const QString howToWrite = QStringLiteral("; nothing was written: give --motion, --flicker and --size to write this folder all the same.");
    QCOMPARE(refused.err, (QStringList{commandName() + QStringLiteral(": short: List index out of bounds (1)") + howToWrite,
                                       commandName() + QStringLiteral(": disagrees: setting.txt holds other settings than Save "
                                                                      "Config.txt; the choices shown are those of Save Config.txt")
                                           + howToWrite}));
    QCOMPARE(EntriesOf(QStringLiteral("short")), QStringList{"Save Config.txt"});
    QCOMPARE(ReadFile(QStringLiteral("disagrees/Save Config.txt")), kDefaults);
    QCOMPARE(ReadFile(QStringLiteral("disagrees/setting.txt")), old);

    const Finished written = run({"--write", "--motion", "enable", "--flicker", "60", "--size", "1080", "short", "disagrees"});
    QVERIFY2(written.failure.isEmpty(), qPrintable(written.failure));
    QCOMPARE(written.err, QStringList{});
    QCOMPARE(written.status, 0);
    for (const char* folder : {"short", "disagrees"})
        QCOMPARE(ReadFile(QString::fromLatin1(folder) + QStringLiteral("/Save Config.txt")), "MotionSensitivity=1\r\nVideoSize=2\r\nFlicker=0");
}

void TestCompanion::writesSeveralFatCardsAndTellsTheWriteProtectedOne()
{
    testsupport::FatCard first({{QStringLiteral("Save Config.txt"), kDisable1080P60Hz}});
    testsupport::FatCard protectedCard({{QStringLiteral("Save Config.txt"), kDefaults}}, testsupport::FatCard::Mount::WriteProtected);
    testsupport::FatCard blank;
    // A user's card is FAT: this is no test to skip where it cannot run.
    for (const testsupport::FatCard* card : {&first, &protectedCard, &blank})
        QVERIFY2(card->error().isEmpty(), qPrintable(card->error()));

    const QString earliest = StampNow();
    const Finished finished = run({"--write", "--size", "1440", first.mountPoint(), protectedCard.mountPoint(), blank.mountPoint()});
    const QString latest = StampNow();
    QVERIFY2(finished.failure.isEmpty(), qPrintable(finished.failure));
    QCOMPARE(finished.status, 1);
    QCOMPARE(finished.out, WrittenIn(m_system, first.mountPoint()) + WrittenIn(m_system, blank.mountPoint()));
    // The card's own reason, in the window's words, and the folder it is about.
    QCOMPARE(finished.err.size(), 1);
    const QString said = finished.err.front();
    QVERIFY2(said.startsWith(commandName() + QStringLiteral(": ") + protectedCard.mountPoint() + QStringLiteral(": Cannot create file setting.txt ("))
                 && said.endsWith(QLatin1String("); nothing was changed.")),
             qPrintable(said));

    for (testsupport::FatCard* card : {&first, &protectedCard, &blank}) {
        QVERIFY2(card->unmount(), qPrintable(card->error()));
        QCOMPARE(card->problems(), QString());
    }
    // Read back as the recorder reads them: exactly the two files, nothing of ours left.
    const QByteArray firstChoices = "MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0";
    const QByteArray blankChoices = "MotionSensitivity=1\r\nVideoSize=1\r\nFlicker=1";
    QCOMPARE(first.files(), (QStringList{"Save Config.txt", "setting.txt"}));
    QCOMPARE(first.read(QStringLiteral("Save Config.txt")), firstChoices);
    VerifyStamped(first.read(QStringLiteral("setting.txt")), firstChoices + "\r\nDateTime=", earliest, latest, kFullTail);
    QCOMPARE(blank.files(), (QStringList{"Save Config.txt", "setting.txt"}));
    QCOMPARE(blank.read(QStringLiteral("Save Config.txt")), blankChoices);
    VerifyStamped(blank.read(QStringLiteral("setting.txt")), blankChoices + "\r\nDateTime=", earliest, latest, kFullTail);
    QCOMPARE(protectedCard.files(), QStringList{"Save Config.txt"});
    QCOMPARE(protectedCard.read(QStringLiteral("Save Config.txt")), kDefaults);
}

void TestCompanion::writesACardWhoseFileSystemWillNotRenameOverAFileAgainAndAgain()
{
    testsupport::NoRenameOverCard card;
    QVERIFY2(card.error().isEmpty(), qPrintable(card.error()));
    struct Write {
        QStringList options;
        QByteArray saved;
        QByteArray tail; // what follows the stamp in setting.txt
    };
    // The first write puts both files where there were none; each one after it replaces both.
    const Write writes[] = {
        {{"--size", "1440"}, "MotionSensitivity=1\r\nVideoSize=1\r\nFlicker=1", kFullTail},
        {{"--motion", "disable"}, "MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=1", kFullTail},
        {{"--default"}, kDefaults, ""},
    };
    for (const Write& write : writes) {
        const QString earliest = StampNow();
        const Finished finished = run(QStringList{"--write"} + write.options + QStringList{card.mountPoint()});
        const QString latest = StampNow();
        QVERIFY2(finished.failure.isEmpty(), qPrintable(finished.failure));
        QCOMPARE(finished.err, QStringList());
        QCOMPARE(finished.status, 0);
        QCOMPARE(finished.out, WrittenIn(m_system, card.mountPoint()));
        // Nothing of ours left beside them: no temporary file, no old file moved aside.
        QCOMPARE(EntriesOf(card.backing()), (QStringList{"Save Config.txt", "setting.txt"}));
        QCOMPARE(ReadFile(card.backing() + QStringLiteral("/Save Config.txt")), write.saved);
        VerifyStamped(ReadFile(card.backing() + QStringLiteral("/setting.txt")), write.saved + "\r\nDateTime=", earliest, latest,
                      write.tail);
    }
    QVERIFY2(card.unmount(), qPrintable(card.error()));
}

void TestCompanion::waitsForAnotherCopysWriteAndTellsOneThatDoesNotEnd()
{
    for (const char* folder : {"free", "held"})
        QVERIFY(QDir().mkdir(QString::fromLatin1(folder)));

    // Another copy writing in "held" ends while this one waits for it: both folders are written.
    {
        QVERIFY(QDir::setCurrent(QStringLiteral("held")));
        auto otherCopy = std::make_unique<testsupport::AnotherCopyWriting>(m_system, testsupport::WinePrefix());
        QVERIFY(QDir::setCurrent(m_folder->path()));
        QVERIFY2(otherCopy->error().isEmpty(), qPrintable(otherCopy->error()));
        QProcess companion;
        start(companion, {"--write", "free", "held"});
        // Once the free folder's files are named, it waits for the held one.
        QByteArray out;
        WAIT_VERIFY((out += companion.readAllStandardOutput(), LinesOf(out, m_system).size() >= 2), kTimeoutMs);
        QCOMPARE(LinesOf(out, m_system), WrittenIn(m_system, "free"));
        QVERIFY(!QFile::exists(QStringLiteral("held/setting.txt")) && !QFile::exists(QStringLiteral("held/Save Config.txt")));
        // The other copy writes on into a later second than the one the wait began in: the held folder is
        // stamped when it is written, not when its wait began.
        const QDateTime waitBegan = QDateTime::currentDateTime();
        WAIT_VERIFY(QDateTime::currentDateTime() >= waitBegan.addSecs(2), kTimeoutMs);
        const QString released = StampNow();
        otherCopy.reset();
        QVERIFY(companion.waitForFinished(kTimeoutMs));
        const QString finishedAt = StampNow();
        out += companion.readAllStandardOutput();
        QCOMPARE(QString::fromUtf8(companion.readAllStandardError()), QString());
        QCOMPARE(companion.exitCode(), 0);
        QCOMPARE(LinesOf(out, m_system), WrittenIn(m_system, "free") + WrittenIn(m_system, "held"));
        QCOMPARE(ReadFile(QStringLiteral("held/Save Config.txt")), kDefaults);
        VerifyStamped(ReadFile(QStringLiteral("held/setting.txt")), kDefaults + "\r\nDateTime=", released, finishedAt, kFullTail);
    }

    // One that is still writing when the wait is over: said, and nothing changed there.
    QVERIFY(QDir::setCurrent(QStringLiteral("held")));
    const testsupport::AnotherCopyWriting stalled(m_system, testsupport::WinePrefix());
    QVERIFY(QDir::setCurrent(m_folder->path()));
    QVERIFY2(stalled.error().isEmpty(), qPrintable(stalled.error()));
    const QByteArray before = ReadFile(QStringLiteral("held/setting.txt"));
    const Finished finished = run({"--write", "--motion", "disable", "held", "free"});
    QVERIFY2(finished.failure.isEmpty(), qPrintable(finished.failure));
    QCOMPARE(finished.status, 1);
    QCOMPARE(finished.out, WrittenIn(m_system, "free"));
    QCOMPARE(finished.err, QStringList{commandName() + QStringLiteral(": held: Cannot create file setting.txt (another copy of "
                                                                      "this program is writing in this folder); nothing was changed.")});
    QCOMPARE(ReadFile(QStringLiteral("held/setting.txt")), before);
    QCOMPARE(ReadFile(QStringLiteral("held/Save Config.txt")), kDefaults);
}

void TestCompanion::aWrongCommandLineWritesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said"); // the first line on standard error, after the command's name

    QTest::newRow("a value it does not know") << QStringList{"--write", "--size", "720", "card"}
                                              << "invalid argument '720' for '--size' (2160, 1440 or 1080)";
    QTest::newRow("both commands") << QStringList{"--write", "--show", "card"} << "'--write' and '--show' cannot be given together";
    QTest::newRow("no folder") << QStringList{"--write", "--motion=disable"} << "no folder is given (. is the current one)";
    QTest::newRow("an option it does not know") << QStringList{"--write", "--colour=blue", "card"}
                                                << "unrecognized option '--colour'";
    // A mistyped option is neither the companion's nor the window's: said so, not handed to a window.
    for (const char* typo : {"--wirte", "--shwo", "--hepl", "--verison", "--motoin", "--flikcer", "--szie", "--defualt", "--nul"})
        QTest::newRow(typo) << QStringList{QString::fromLatin1(typo), "card"} << QStringLiteral("unrecognized option '%1'").arg(QLatin1String(typo));
    QTest::newRow("a short option it does not know") << QStringList{"-x", "card"} << "invalid option -- 'x'";
    // A folder alone is the window's command line on Linux; the console program has no window.
    if (testsupport::SystemUnderTest() == System::Linux)
        QTest::newRow("a mistyped option after one of Qt's") << QStringList{"-style", "fusion", "--wirte", "card"}
                                                             << "unrecognized option '--wirte'";
    else
        QTest::newRow("no command") << QStringList{"card"} << "'--write' or '--show' is needed";
}

void TestCompanion::aWrongCommandLineWritesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    QVERIFY(QDir().mkdir(QStringLiteral("card")));

    const Finished finished = run(arguments);
    QVERIFY2(finished.failure.isEmpty(), qPrintable(finished.failure));
    QCOMPARE(finished.status, 2);
    QCOMPARE(finished.out, QStringList{});
    QVERIFY2(finished.err.size() == 5, qPrintable(finished.err.join(u'\n')));
    QCOMPARE(finished.err[0], commandName() + QStringLiteral(": ") + said);
    QVERIFY2(finished.err[1].startsWith(QStringLiteral("Usage: ") + commandName() + QStringLiteral(" --write ")), qPrintable(finished.err[1]));
    QCOMPARE(finished.err[4], QStringLiteral("Try '") + commandName() + QStringLiteral(" --help' for more information."));
    QCOMPARE(EntriesOf(QStringLiteral("card")), QStringList{});
}

void TestCompanion::showsWhatEverySampleHolds()
{
    // Each sample as a card's Save Config.txt, all of them in one call.
    const QList<testsupport::SampleSavedChoices> samples = testsupport::ReadSampleSavedChoices(QStringLiteral(FIXTURES_DIR));
    QVERIFY(samples.size() >= 13);
    QStringList arguments{"--show"};
    QStringList expectedOut;
    QStringList expectedErr;
    for (const testsupport::SampleSavedChoices& sample : samples) {
        const QString folder = QFileInfo(sample.file).baseName();
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(QFile::copy(sample.path, folder + QStringLiteral("/Save Config.txt")));
        arguments << folder;
        expectedOut << folder + QStringLiteral(": Save Config.txt: ") + ChoicesLine(sample.names)
                    << folder + QStringLiteral(": setting.txt: absent") << folder + QStringLiteral(": pair: incomplete");
        if (!sample.error.isEmpty())
            expectedErr << commandName() + QStringLiteral(": ") + folder + QStringLiteral(": Save Config.txt: ") + sample.error;
    }
    // And what an interrupted write left beside one of them, which is shown and left alone.
    const QString leftover = QStringLiteral("as-written/.setting.txt.trovix-tmp.k2p9q1");
    QVERIFY(WriteFile(leftover, kDisable1080P60Hz));
    const QString savedLeftover = QStringLiteral("as-written/.Save Config.txt.trovix-tmp.ab3xy9");
    QVERIFY(WriteFile(savedLeftover, kDisable1080P60Hz));
    const qsizetype afterPair = expectedOut.indexOf(QStringLiteral("as-written: pair: incomplete")) + 1;
    expectedOut.insert(afterPair, QStringLiteral("as-written: leftover: .Save Config.txt.trovix-tmp.ab3xy9"));
    expectedOut.insert(afterPair, QStringLiteral("as-written: leftover: .setting.txt.trovix-tmp.k2p9q1"));

    const Finished finished = run(arguments);
    QVERIFY2(finished.failure.isEmpty(), qPrintable(finished.failure));
    QCOMPARE(finished.out, expectedOut);
    QCOMPARE(finished.err, expectedErr);
    QCOMPARE(finished.status, 1);
    QCOMPARE(ReadFile(leftover), kDisable1080P60Hz);
    QCOMPARE(ReadFile(savedLeftover), kDisable1080P60Hz);
}

void TestCompanion::answersHelpAndVersion()
{
    const Finished help = run({"--help"});
    QVERIFY2(help.failure.isEmpty(), qPrintable(help.failure));
    QCOMPARE(help.status, 0);
    QCOMPARE(help.err, QStringList{});
    const QString text = help.out.join(u'\n');
    for (const char* option : {"--write", "--show", "--default", "--motion", "--flicker", "--size", "--version", "Exit status"})
        QVERIFY2(text.contains(QLatin1String(option)), option);

    const Finished version = run({"--version"});
    QVERIFY2(version.failure.isEmpty(), qPrintable(version.failure));
    QCOMPARE(version.status, 0);
    QCOMPARE(version.out, QStringList{commandName() + QStringLiteral(" 1.0")});
}

void TestCompanion::namesEachFolderAsGivenAndEndsRecordsWithNul()
{
    // A folder whose name would pass for another folder's lines, where the system allows such a name.
    const QString odd = m_system == System::Windows ? QStringLiteral("a pair disagree") : QStringLiteral("a: pair: disagree\na");
    for (const QString& folder : {QStringLiteral("a"), odd})
        QVERIFY(QDir().mkdir(folder));
    QVERIFY(WriteFile(QStringLiteral("a/Save Config.txt"), kDefaults));

    const Finished written = run({"--write", "-z", odd});
    QVERIFY2(written.failure.isEmpty(), qPrintable(written.failure));
    QCOMPARE(written.status, 0);
    QCOMPARE(QString::fromUtf8(written.bytesOut).split(QChar(0)), WrittenIn(m_system, odd) + QStringList{QString()});

    const Finished shown = run({"--show", "--null", "a", odd});
    QVERIFY2(shown.failure.isEmpty(), qPrintable(shown.failure));
    QCOMPARE(shown.status, 0);
    QStringList records = QString::fromUtf8(shown.bytesOut).split(QChar(0));
    QCOMPARE(records.takeLast(), QString()); // after the last record's NUL
    QCOMPARE(records.size(), 7);
    QCOMPARE(records[2], QStringLiteral("a: pair: incomplete"));
    QCOMPARE(records[5], odd + QStringLiteral(": kind: create"));
    QCOMPARE(records[6], odd + QStringLiteral(": pair: agree"));
    for (const QString& record : records)
        QVERIFY2(record.startsWith(QStringLiteral("a: ")) || record.startsWith(odd + QStringLiteral(": ")), qPrintable(record));

    // A link to a folder: its files named after the link, as given, not after where it leads.
    if (m_system == System::Linux) {
        QVERIFY(QFile::link(QStringLiteral("a"), QStringLiteral("link")));
        const Finished linked = run({"--write", "link"});
        QCOMPARE(linked.status, 0);
        QCOMPARE(linked.out, (QStringList{"link/setting.txt", "link/Save Config.txt"}));

        // The guide's script that lists the cards whose files disagree, with a card of that odd name
        // among them and one of another kind beside it.
        QString recipe = Recipe(QStringLiteral("cards that disagree, Linux"));
        QVERIFY2(!recipe.isEmpty(), "no such recipe in " GUIDE_PATH);
        const QString disagreeing = QStringLiteral("media/") + odd;
        QVERIFY(QDir().mkpath(disagreeing));
        QVERIFY(QDir().mkpath(QStringLiteral("media/agreeing")));
        QVERIFY(WriteFile(disagreeing + QStringLiteral("/Save Config.txt"), kDefaults));
        QVERIFY(WriteFile(disagreeing + QStringLiteral("/setting.txt"), kDisable1080P60Hz + "\r\nDateTime=2026-01-01@08:00:00" + kFullTail));
        QVERIFY(WriteFile(QStringLiteral("media/agreeing/Save Config.txt"), kDefaults));
        recipe.replace(QLatin1String("/media/$USER"), Absolute(QStringLiteral("media")));
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), QFileInfo(m_executable).path() + u':' + environment.value(QStringLiteral("PATH")));
        shell.setProcessEnvironment(environment);
        shell.start(QStringLiteral("bash"), {"-c", recipe});
        QVERIFY(shell.waitForFinished(kTimeoutMs));
        QCOMPARE(shell.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), Absolute(disagreeing) + QStringLiteral("/\n"));
    }
}

void TestCompanion::failsWhereItsOutputCannotBeWritten()
{
    QVERIFY(QDir().mkdir(QStringLiteral("card1")));
    QVERIFY(QDir().mkdir(QStringLiteral("card2")));
    // A full disk: for --show the output is the whole result.
    {
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        const Finished finished = run({"--show", "card1"}, {}, &process);
        QVERIFY2(finished.failure.isEmpty(), qPrintable(finished.failure));
        QCOMPARE(finished.status, 1);
        QCOMPARE(finished.err.size(), 1);
        QVERIFY2(finished.err[0].startsWith(commandName() + QStringLiteral(": Cannot write to standard output (")),
                 qPrintable(finished.err[0]));
    }
    // A reader that has gone (a pipe whose reading end is closed): both cards are written all the same.
    {
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        ::close(ends[0]);
        const auto closeWriter = qScopeGuard([&] { ::close(ends[1]); });
        QProcess process;
        const int writer = ends[1];
        process.setChildProcessModifier([writer] { ::dup2(writer, STDOUT_FILENO); });
        const Finished finished = run({"--write", "card1", "card2"}, {}, &process);
        QVERIFY2(finished.failure.isEmpty(), qPrintable(finished.failure));
        QCOMPARE(finished.status, 1);
        QCOMPARE(finished.err.size(), 1);
        QVERIFY2(finished.err[0].startsWith(commandName() + QStringLiteral(": Cannot write to standard output (")),
                 qPrintable(finished.err[0]));
        for (const char* card : {"card1", "card2"})
            QCOMPARE(ReadFile(QString::fromLatin1(card) + QStringLiteral("/setting.txt")).size(), 107);
    }
    // --version, whose line is all it has to say.
    {
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        const Finished finished = run({"--version"}, {}, &process);
        QCOMPARE(finished.status, 1);
    }
}

void TestCompanion::keepsItsLinesWholeInALogSharedWithAnotherRun()
{
    // Two runs over many folders that are not there, both telling each on one standard error appended to
    // one log, as a service's journal or a script's log takes them.
    constexpr int kFolders = 400;
    const QString log = Absolute(QStringLiteral("shared.log"));
    QList<QStringList> arguments(2, QStringList{"--write"});
    for (int i = 0; i < kFolders; ++i) {
        arguments[0] << QStringLiteral("gone-a%1").arg(i);
        arguments[1] << QStringLiteral("gone-b%1").arg(i);
    }
    QProcess first;
    QProcess second;
    for (QProcess* process : {&first, &second})
        process->setStandardErrorFile(log, QIODevice::Append);
    start(first, arguments[0]);
    start(second, arguments[1]);
    for (QProcess* process : {&first, &second}) {
        QVERIFY(process->waitForFinished(kTimeoutMs));
        QCOMPARE(process->exitCode(), 1);
    }
    const QStringList lines = LinesOf(ReadFile(log), m_system);
    QCOMPARE(lines.size(), 2 * kFolders);
    const QRegularExpression whole(QStringLiteral("^") + QRegularExpression::escape(commandName())
                                   + QStringLiteral(": (gone-[ab]\\d+): Cannot open folder \\1 \\([^()\r\n]+\\)\\.?$"));
    for (const QString& line : lines)
        QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
}

void TestCompanion::answersWithoutTheWindowsLibraries()
{
    if (m_system != System::Linux)
        QSKIP("on Windows the companion is a console program of its own");
    // The companion's command lines are answered without loading Qt (as the dynamic loader tells what
    // it loads); any other is the window's, handed to Project1, which loads it.
    QVERIFY(QDir().mkdir(QStringLiteral("card")));
    for (const QStringList& arguments : {QStringList{"--version"}, QStringList{"--write", "card"}, QStringList{"--show", "card"}}) {
        const Finished finished = run(arguments, {"env", "LD_DEBUG=libs"});
        QCOMPARE(finished.status, 0);
        QVERIFY2(finished.bytesErr.contains("libc.so"), finished.bytesErr.constData());
        QVERIFY2(!finished.bytesErr.contains("libQt6"), qPrintable(arguments.join(u' ')));
    }
    const Finished window = run({"--", "card"}, {"env", "LD_DEBUG=libs"});
    QCOMPARE(window.status, 1); // no display here
    QVERIFY2(window.bytesErr.contains("libQt6Widgets"), window.bytesErr.right(2000).constData());
    QVERIFY2(window.err.last() == commandName() + QStringLiteral(": cannot open a window: could not connect to display"),
             qPrintable(window.err.last()));
}

void TestCompanion::handsTheWindowOnlyTheCommandLinesItTakes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("window"); // handed to Project1, else said wrong without loading Qt

    QTest::newRow("a folder") << QStringList{"card"} << true;
    QTest::newRow("Qt's option and its value") << QStringList{"-style", "fusion", "card"} << true;
    QTest::newRow("Qt's option after the folder") << QStringList{"card", "-qwindowtitle", "T"} << true;
    QTest::newRow("Qt's option with two dashes") << QStringList{"--reverse", "card"} << true;
    QTest::newRow("Qt's option with its value after =") << QStringList{"-style=fusion", "card"} << true;
    QTest::newRow("a folder named like an option, after --") << QStringList{"--", "--wirte"} << true;
    QTest::newRow("a mistyped --write") << QStringList{"--wirte", "card"} << false;
    QTest::newRow("a short option") << QStringList{"-x", "card"} << false;
    QTest::newRow("Qt's option given = it does not take") << QStringList{"-platform=offscreen", "card"} << false;
}

void TestCompanion::handsTheWindowOnlyTheCommandLinesItTakes()
{
    if (m_system != System::Linux)
        QSKIP("on Windows the companion is a console program of its own");
    QFETCH(QStringList, arguments);
    QFETCH(bool, window);
    QVERIFY(QDir().mkdir(QStringLiteral("card")));

    const Finished finished = run(arguments, {"env", "LD_DEBUG=libs"});
    QVERIFY2(finished.failure.isEmpty(), qPrintable(finished.failure));
    QCOMPARE(finished.out, QStringList{});
    QCOMPARE(finished.bytesErr.contains("libQt6Widgets"), window);
    // The dynamic loader's lines are on standard error too.
    const QString said = window ? QStringLiteral(": cannot open a window: could not connect to display") // no display here
                                : QStringLiteral("Try '%1 --help' for more information.").arg(commandName());
    QCOMPARE(finished.status, window ? 1 : 2);
    QVERIFY2(finished.err.contains(window ? commandName() + said : said), finished.bytesErr.right(2000).constData());
    QCOMPARE(EntriesOf(QStringLiteral("card")), QStringList{});
}

void TestCompanion::neverWaitsOnWindowsBoxForAMissingDisk()
{
    if (m_system != System::Windows)
        QSKIP("Windows' box for a drive with no medium");
    // A card reader's empty slot is an error in the program's words, never Windows' box "There is no
    // disk in the drive", which would stop a script until someone clicks. Wine shows no such box, so
    // the cause is checked, as its relay trace shows it: before the first folder is entered, the error
    // mode asked to fail critical errors (SEM_FAILCRITICALERRORS, 1), keeping the modes already set.
    QVERIFY(QDir().mkdir(QStringLiteral("card")));
    QVERIFY(testsupport::TraceOnlyCalls(testsupport::WinePrefix(), QString::fromLatin1(testsupport::kMissingDiskBoxCalls)));
    const Finished finished = run({"--write", "card"}, {"env", "WINEDEBUG=+relay"});
    QVERIFY2(finished.failure.isEmpty(), qPrintable(finished.failure));
    QCOMPARE(finished.status, 0);
    const QString fault = testsupport::MissingDiskBoxFault(QString::fromUtf8(finished.bytesErr));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestCompanion::runsWithItsStandardInputClosed()
{
    // As some launchers and cron leave it: its descriptor 0 closed. The files' descriptors must not take
    // its place, and nothing waits.
    QVERIFY(QDir().mkdir(QStringLiteral("card")));
    const Finished finished = run({"--write", "--motion", "disable", "card"}, {"sh", "-c", "exec \"$@\" <&-", "sh"});
    QVERIFY2(finished.failure.isEmpty(), qPrintable(finished.failure));
    QCOMPARE(finished.err, QStringList{});
    QCOMPARE(finished.status, 0);
    QCOMPARE(ReadFile(QStringLiteral("card/Save Config.txt")), "MotionSensitivity=0\r\nVideoSize=0\r\nFlicker=1");
}

std::shared_ptr<void> TestCompanion::mapDrive(QChar letter, const QString& folder)
{
    const QString link = testsupport::WinePrefix() + QStringLiteral("/dosdevices/") + letter + u':';
    QFile::remove(link);
    if (!QFile::link(folder, link))
        qWarning("cannot map %s to %s", qPrintable(link), qPrintable(folder));
    return std::shared_ptr<void>(nullptr, [link](void*) { QFile::remove(link); });
}

void TestCompanion::writesTenCardsAsTheGuideHasIt()
{
    const bool windows = m_system == System::Windows;
    QString recipe = Recipe(windows ? QStringLiteral("ten cards, Windows") : QStringLiteral("ten cards, Linux"));
    QVERIFY2(!recipe.isEmpty(), "no such recipe in " GUIDE_PATH);
    QVERIFY(QDir().mkdir(QStringLiteral("media")));
    QStringList cards;
    std::vector<std::shared_ptr<void>> drives;
    for (int i = 0; i < 10; ++i) {
        const QString card = QStringLiteral("media/card%1").arg(i);
        QVERIFY(QDir().mkdir(card));
        cards << card;
        // Drives E: to N: on Windows.
        if (windows)
            drives.push_back(mapDrive(QChar(u'e' + i), Absolute(card)));
    }
    QVERIFY(WriteFile(cards[3] + QStringLiteral("/Save Config.txt"), kDefaults));

    QProcess shell;
    if (windows) {
        // The guide's line as a .bat of its own, beside the program by the name the guide uses.
        QVERIFY(QFile::copy(m_executable, QStringLiteral("trovix-setup.exe")));
        QVERIFY(WriteFile(QStringLiteral("ten-cards.bat"), recipe.toUtf8()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(testsupport::WineEnvironment(testsupport::WinePrefix()));
        shell.setProcessEnvironment(environment);
        shell.start(QStringLiteral("wine"), {"cmd", "/c", "ten-cards.bat"});
    } else {
        // The cards where the desktop mounts them, and the command by its name.
        recipe.replace(QLatin1String("/media/$USER"), Absolute(QStringLiteral("media")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), QFileInfo(m_executable).path() + u':' + environment.value(QStringLiteral("PATH")));
        shell.setProcessEnvironment(environment);
        shell.start(QStringLiteral("sh"), {"-c", recipe});
    }
    const QString earliest = StampNow();
    QVERIFY(shell.waitForFinished(kTimeoutMs));
    const QString latest = StampNow();
    QCOMPARE(QString::fromUtf8(shell.readAllStandardError()), QString());
    QCOMPARE(shell.exitCode(), 0);
    // The guide's choices, in every card, whatever it held; each named as the command named its folder.
    const QByteArray choices = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=1";
    QStringList expected;
    for (int i = 0; i < cards.size(); ++i) {
        const QString& card = cards[i];
        const QString drive = QChar(u'E' + i) + QStringLiteral(":\\");
        expected << (windows ? QStringList{drive + QStringLiteral("setting.txt"), drive + QStringLiteral("Save Config.txt")}
                             : WrittenIn(m_system, Absolute(card) + u'/'));
        QCOMPARE(ReadFile(card + QStringLiteral("/Save Config.txt")), choices);
        VerifyStamped(ReadFile(card + QStringLiteral("/setting.txt")), choices + "\r\nDateTime=", earliest, latest, kFullTail);
    }
    const QStringList out = LinesOf(shell.readAllStandardOutput(), m_system);
    for (const QString& line : expected)
        QVERIFY2(out.contains(line), qPrintable(line));
}

void TestCompanion::stampsEachCardPutInAsTheGuideHasIt()
{
    const bool windows = m_system == System::Windows;
    QString recipe = Recipe(windows ? QStringLiteral("stamp each card put in, Windows") : QStringLiteral("stamp each card put in, Linux"));
    QVERIFY2(!recipe.isEmpty(), "no such recipe in " GUIDE_PATH);
    const QString cards = windows ? QString() : Absolute(QStringLiteral("cards"));
    QProcess watcher;
    watcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Ended however the case ends, once started: on Linux by its process group, taken when it starts (a
    // group of 0 would be the test's own).
    bool watching = false;
    pid_t watcherGroup = 0;
    const auto stopWatching = [&] {
        if (!std::exchange(watching, false))
            return;
        if (windows) {
            // Wine's server ends every program of the prefix, the .bat's cmd.exe too; a new one for what follows.
            m_wineSession.reset();
            m_wineSession = std::make_unique<testsupport::WineSession>(testsupport::WinePrefix());
        } else if (watcherGroup > 0) {
            ::kill(-watcherGroup, SIGTERM);
        }
        watcher.waitForFinished(kTimeoutMs);
    };
    const auto stopWatchingAnyway = qScopeGuard(stopWatching);
    std::shared_ptr<void> driveE;
    if (windows) {
        // Kept beside the program, as the guide says; no card in drive E: yet.
        QVERIFY(QDir().mkdir(QStringLiteral("bin")));
        QVERIFY(QFile::copy(m_executable, QStringLiteral("bin/trovix-setup.exe")));
        QVERIFY(WriteFile(QStringLiteral("bin/stamp-cards.bat"), recipe.toUtf8()));
        QFile::remove(testsupport::WinePrefix() + QStringLiteral("/dosdevices/e:"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(testsupport::WineEnvironment(testsupport::WinePrefix()));
        watcher.setProcessEnvironment(environment);
        watcher.start(QStringLiteral("wine"), {"cmd", "/c", ReportedPathOf(m_system, Absolute(QStringLiteral("bin/stamp-cards.bat")))});
        watching = true;
    } else {
        // Cards mounted in a folder of this case's own (others that run beside it mount theirs in the
        // temporary folder, and must not be stamped), and the command by its name.
        QVERIFY(QDir().mkdir(QStringLiteral("cards")));
        recipe.replace(QLatin1String("cards=/media/$USER"), QStringLiteral("cards=") + cards);
        QVERIFY(WriteFile(QStringLiteral("trovix-stamp-cards"), recipe.toUtf8(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), QFileInfo(m_executable).path() + u':' + environment.value(QStringLiteral("PATH")));
        watcher.setProcessEnvironment(environment);
        // In a process group of its own, which ends with it.
        watcher.start(QStringLiteral("setsid"), {Absolute(QStringLiteral("trovix-stamp-cards"))});
        QVERIFY(watcher.waitForStarted(kTimeoutMs));
        watcherGroup = static_cast<pid_t>(watcher.processId());
        watching = true;
        // Cards put in before it watches would not be seen: it watches once findmnt waits for a change.
        WAIT_VERIFY(ChildWaitingInPoll(watcherGroup, "findmnt") != 0, kTimeoutMs);
    }

    // A recorder's card, then a stick that is none, then another card (on Linux one of "Default
    // setting"): each card is stamped as it is put in, with the settings and the kind of setting.txt it
    // has; the stick, seen before the second card, is left alone. (The .bat waits for a card's
    // setting.txt to go before it looks for the next card's, which a test cannot wait for.)
    const QByteArray secondChoices = windows ? QByteArray("MotionSensitivity=1\r\nVideoSize=1\r\nFlicker=0") : kDefaults;
    const QByteArray secondSetting = windows ? QByteArray() : kDefaults + "\r\nDateTime=2020-01-01@08:00:00";
    QMap<QString, QByteArray> secondFiles{{QStringLiteral("Save Config.txt"), secondChoices}};
    if (!windows)
        secondFiles.insert(QStringLiteral("setting.txt"), secondSetting);
    // Before the card: on Linux it is mounted, and may be stamped, before its constructor returns.
    const QString earliest = StampNow();
    testsupport::FatCard first({{QStringLiteral("Save Config.txt"), kDisable1080P60Hz}}, testsupport::FatCard::Mount::Writable, cards);
    QVERIFY2(first.error().isEmpty(), qPrintable(first.error()));
    if (windows)
        driveE = mapDrive(u'e', first.mountPoint());
    // Each card is stamped once its write is done, not when setting.txt alone has changed: the write puts
    // setting.txt in place before Save Config.txt, and where the card will not rename over a file (fusefat
    // 0.3) replaces the two files in several steps; taking the card out or stopping the watcher between
    // them would leave the temporary names (and, under Wine, the lock) that the next start finishes.
    const auto writtenInFull = [](const testsupport::FatCard& card, const QByteArray& settingBefore) {
        QStringList names = QDir(card.mountPoint()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("RECORDER")); // fusefat 0.1a lists the card's label among its files
        const QByteArray setting = ReadFile(card.mountPoint() + QStringLiteral("/setting.txt"));
        return !setting.isEmpty() && setting != settingBefore
               && names == QStringList({QStringLiteral("Save Config.txt"), QStringLiteral("setting.txt")});
    };
    WAIT_VERIFY(writtenInFull(first, {}), kTimeoutMs);
    std::unique_ptr<testsupport::FatCard> stick;
    if (!windows) {
        stick = std::make_unique<testsupport::FatCard>(QMap<QString, QByteArray>(), testsupport::FatCard::Mount::Writable, cards);
        QVERIFY2(stick->error().isEmpty(), qPrintable(stick->error()));
    }
    testsupport::FatCard second(secondFiles, testsupport::FatCard::Mount::Writable, cards);
    QVERIFY2(second.error().isEmpty(), qPrintable(second.error()));
    if (windows) {
        driveE.reset(); // the first card taken out
        driveE = mapDrive(u'e', second.mountPoint());
    }
    WAIT_VERIFY(writtenInFull(second, secondSetting), kTimeoutMs);
    stopWatching();
    const QString latest = StampNow();
    driveE.reset();

    struct Stamped {
        testsupport::FatCard* card;
        QByteArray choices;
        QByteArray tail;
    };
    for (const auto& [card, choices, tail] : {Stamped{&first, kDisable1080P60Hz, kFullTail}, Stamped{&second, secondChoices, windows ? kFullTail : ""}}) {
        QVERIFY2(card->unmount(), qPrintable(card->error()));
        QCOMPARE(card->problems(), QString());
        QCOMPARE(card->files(), (QStringList{"Save Config.txt", "setting.txt"}));
        QCOMPARE(card->read(QStringLiteral("Save Config.txt")), choices);
        VerifyStamped(card->read(QStringLiteral("setting.txt")), choices + "\r\nDateTime=", earliest, latest, tail);
    }
    if (stick) {
        QVERIFY2(stick->unmount(), qPrintable(stick->error()));
        QCOMPARE(stick->files(), QStringList{});
    }
}

QTEST_GUILESS_MAIN(TestCompanion)
#include "tst_companion.moc"
