// Writing both files and reading the saved choices back, against real files in a temporary folder.

#include "ChildProcess.h"
#include "TestFiles.h"
#include "WorkingFolder.h"
#include "config/ConfigFiles.h"

#include <QtTest>

#include <sys/stat.h>

using namespace trovix;
using testsupport::ChildConditions;
using testsupport::ReadFile;
using testsupport::RunInChild;
using testsupport::WriteFile;

Q_DECLARE_METATYPE(trovix::DeviceChoices)

namespace {

QString CaptionOf(const Choice& choice)
{
    if (const auto* motion = std::get_if<MotionChoice>(&choice))
        return *motion == MotionChoice::Enable ? "Enable" : "Disable";
    if (const auto* frameSize = std::get_if<FrameSizeChoice>(&choice)) {
        switch (*frameSize) {
        case FrameSizeChoice::P2160: return "2160P";
        case FrameSizeChoice::P1440: return "1440P";
        case FrameSizeChoice::P1080: return "1080P";
        }
    }
    return std::get<FrequencyChoice>(choice) == FrequencyChoice::Hz50 ? "50Hz" : "60Hz";
}

// Reads "Save Config.txt" and describes what happened: the captions of the choices applied, in order,
// then the error, if any.
struct ReadOutcome {
    bool found = false;
    QStringList applied;
    QString error;
};

ReadOutcome ReadSavedChoices()
{
    ReadOutcome outcome;
    try {
        outcome.found = ParseSavedChoices([&](const Choice& choice) { outcome.applied << CaptionOf(choice); });
    } catch (const ConfigError& e) {
        outcome.error = QString::fromStdString(e.what());
    }
    return outcome;
}

std::string WriteAndDescribe(const std::string& name, const std::string& text)
{
    try {
        WriteTextFile(name, text);
        return "written";
    } catch (const ConfigError& e) {
        return e.what();
    }
}

constexpr auto kReadWriteAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                               | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                               | QFile::ExeOther;
constexpr auto kReadOnlyAll = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                              | QFile::ReadOther | QFile::ExeOther;

} // namespace

class TestConfigFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writeReplacesWholeFile_data();
    void writeReplacesWholeFile();
    void writeFailureKeepsOldFile_data();
    void writeFailureKeepsOldFile();

    void readFixture_data();
    void readFixture();
    void readWithoutFile();
    void readDirectoryOfThatName();
    void readUnreadableFile();
    void writtenChoicesReadBack();

private:
    std::unique_ptr<testsupport::WorkingFolder> m_folder;
};

void TestConfigFiles::init()
{
    m_folder = std::make_unique<testsupport::WorkingFolder>();
    QVERIFY(m_folder->isValid());
}

void TestConfigFiles::cleanup()
{
    m_folder.reset();
}

void TestConfigFiles::writeReplacesWholeFile_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file yet
    QTest::addColumn<QByteArray>("text");

    const QByteArray text = "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1";
    QTest::newRow("creates a new file") << QByteArray() << text;
    QTest::newRow("leaves no byte of a longer file") << QByteArray(500, 'x') << text;
    QTest::newRow("overwrites a shorter file") << QByteArray("ab") << text;
    QTest::newRow("empty text empties the file") << QByteArray("old contents") << QByteArray("");
    QTest::newRow("empty text creates an empty file") << QByteArray() << QByteArray("");
    QTest::newRow("8-bit bytes as they are") << QByteArray() << QByteArray("\xff\x00\r\n\x80", 5);
}

void TestConfigFiles::writeReplacesWholeFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, text);

    if (!before.isNull())
        QVERIFY(WriteFile("setting.txt", before));
    WriteTextFile(kDeviceSettingFileName, text.toStdString());

    QCOMPARE(ReadFile("setting.txt"), text);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"setting.txt"});
}

void TestConfigFiles::writeFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("situation");
    QTest::addColumn<QString>("error");

    // What stands in the way of the write; an old "setting.txt" is there in every case but the first two.
    enum { DirectoryOfThatName, MissingFolder, ReadOnlyTarget, ReadOnlyFolder, NoRoom };
    QTest::newRow("a folder of that name")
        << "setting.txt" << int(DirectoryOfThatName) << "Cannot create file setting.txt (Is a directory)";
    QTest::newRow("a missing folder") << "no such folder/setting.txt" << int(MissingFolder)
                                      << "Cannot create file no such folder/setting.txt (No such file or directory)";
    QTest::newRow("a read-only file")
        << "setting.txt" << int(ReadOnlyTarget) << "Cannot create file setting.txt (Permission denied)";
    QTest::newRow("a read-only folder")
        << "setting.txt" << int(ReadOnlyFolder) << "Cannot create file setting.txt (Permission denied)";
    QTest::newRow("no room to write")
        << "setting.txt" << int(NoRoom) << "Cannot write file setting.txt (File too large)";
}

void TestConfigFiles::writeFailureKeepsOldFile()
{
    QFETCH(QString, name);
    QFETCH(int, situation);
    QFETCH(QString, error);

    enum { DirectoryOfThatName, MissingFolder, ReadOnlyTarget, ReadOnlyFolder, NoRoom };
    const QByteArray old = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0\r\nDateTime=2026-01-01@00:00:00";
    ChildConditions conditions;
    switch (situation) {
    case DirectoryOfThatName:
        QVERIFY(QDir().mkdir(name));
        break;
    case MissingFolder:
        break;
    case ReadOnlyTarget:
        QVERIFY(WriteFile(name, old, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(".", kReadWriteAll));
        conditions.withoutPrivileges = true;
        break;
    case ReadOnlyFolder:
        QVERIFY(WriteFile(name, old, kReadWriteAll & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
        QVERIFY(QFile::setPermissions(".", kReadOnlyAll));
        conditions.withoutPrivileges = true;
        break;
    case NoRoom:
        QVERIFY(WriteFile(name, old));
        conditions.noRoomToWrite = true;
        break;
    }
    const QStringList entriesBefore = QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const std::string text = "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\nDateTime=2026-12-14@10:00:00";
    const std::string outcome = RunInChild(conditions, [&] { return WriteAndDescribe(name.toStdString(), text); });

    QCOMPARE(QString::fromStdString(outcome), error);
    if (situation != DirectoryOfThatName && situation != MissingFolder)
        QCOMPARE(ReadFile(name), old);
    // No half-written temporary file is left behind.
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entriesBefore);
}

void TestConfigFiles::readFixture_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("applied");
    QTest::addColumn<QString>("error");

    const QStringList all = {"Disable", "1080P", "60Hz"};
    QTest::newRow("as this program writes it") << "as-written.txt" << all << "";
    QTest::newRow("LF only") << "lf-only.txt" << all << "";
    QTest::newRow("lone CR") << "lone-cr.txt" << all << "";
    QTest::newRow("final CR LF") << "trailing-crlf.txt" << all << "";
    QTest::newRow("lines after the third are ignored")
        << "extra-lines.txt" << QStringList{"Disable", "1440P", "60Hz"} << "";
    QTest::newRow("trailing space leaves motion alone")
        << "trailing-space.txt" << QStringList{"1440P", "60Hz"} << "";
    QTest::newRow("wrong case, value or leading space match nothing") << "matches-nothing.txt" << QStringList{} << "";
    QTest::newRow("LF CR makes an empty second line") << "lf-cr.txt" << QStringList{"Disable"} << "";
    QTest::newRow("empty file") << "empty.txt" << QStringList{} << "List index out of bounds (0)";
    QTest::newRow("one line: applied, then the error")
        << "one-line.txt" << QStringList{"Disable"} << "List index out of bounds (1)";
    QTest::newRow("two lines: applied, then the error")
        << "two-lines.txt" << QStringList{"Disable", "1440P"} << "List index out of bounds (2)";
    QTest::newRow("NUL ends the text after line one")
        << "nul-in-first-line.txt" << QStringList{"Disable"} << "List index out of bounds (1)";
    QTest::newRow("16-bit text is one line matching nothing")
        << "utf16.txt" << QStringList{} << "List index out of bounds (1)";
}

void TestConfigFiles::readFixture()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, applied);
    QFETCH(QString, error);

    QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/saved-choices/") + fixture, "Save Config.txt"));
    const ReadOutcome outcome = ReadSavedChoices();

    QCOMPARE(outcome.applied, applied);
    QCOMPARE(outcome.error, error);
    QCOMPARE(outcome.found, error.isEmpty());
}

void TestConfigFiles::readWithoutFile()
{
    QVERIFY(WriteFile("Save Config", "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0")); // a near miss of the name
    const ReadOutcome outcome = ReadSavedChoices();
    QVERIFY(!outcome.found);
    QCOMPARE(outcome.applied, QStringList{});
    QCOMPARE(outcome.error, QString());
}

void TestConfigFiles::readDirectoryOfThatName()
{
    QVERIFY(QDir().mkdir("Save Config.txt"));
    const ReadOutcome outcome = ReadSavedChoices();
    QVERIFY(!outcome.found);
    QCOMPARE(outcome.applied, QStringList{});
    QCOMPARE(outcome.error, QString());
}

void TestConfigFiles::readUnreadableFile()
{
    QVERIFY(WriteFile("Save Config.txt", "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0", QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(".", kReadWriteAll));

    const std::string outcome = RunInChild({/*withoutPrivileges=*/true, false}, [] {
        const ReadOutcome read = ReadSavedChoices();
        return (read.applied.join(' ') + "|" + read.error).toStdString();
    });
    QCOMPARE(QString::fromStdString(outcome), QStringLiteral("|Cannot open file Save Config.txt"));
}

void TestConfigFiles::writtenChoicesReadBack()
{
    for (MotionChoice motion : kMotionChoices) {
        for (FrameSizeChoice frameSize : kFrameSizeChoices) {
            for (FrequencyChoice frequency : kFrequencyChoices) {
                const DeviceChoices written{motion, frameSize, frequency};
                WriteTextFile(kSavedChoicesFileName, ComposeSavedChoicesText(written));

                DeviceChoices read{MotionChoice::Disable, FrameSizeChoice::P1440, FrequencyChoice::Hz60};
                QVERIFY(ParseSavedChoices([&](const Choice& choice) { ApplyChoiceTo(read, choice); }));
                QVERIFY(read == written);
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestConfigFiles)
#include "tst_configfiles.moc"
