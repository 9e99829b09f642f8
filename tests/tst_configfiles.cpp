// Writing both files and reading the saved choices back, against real files in a temporary folder.

#include "ChildProcess.h"
#include "SampleSavedChoices.h"
#include "SystemCallLog.h"
#include "TestFiles.h"
#include "WorkingFolder.h"
#include "config/ConfigFiles.h"

#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace trovix;
using testsupport::ChildConditions;
using testsupport::ReadFile;
using testsupport::RunInChild;
using testsupport::WriteFile;
namespace systemcalls = testsupport::systemcalls;

namespace {

// Exercises writing and reading of the two text files through WriteTextFile,
// WriteConfigurationFiles and ParseSavedChoices, on real files named relative to a working folder
// made anew for each test. The helpers here turn a result or a ConfigError into plain text, so
// that success and failure compare alike, also when the work runs in a child process that hands
// back a string. Tests that need lost rights, a read-only mount or little memory prepare the
// folder in the parent, run the call in such a child, then check the folder from the parent. Qt
// Test runs a slot ending in _data first, then the slot of the same name once per row.
QString CaptionOf(const Choice& choice)
{
    // A string_view need not end in a NUL, so the length goes along with the pointer.
    const std::string_view caption = ChoiceCaption(choice);
    return QString::fromLatin1(caption.data(), qsizetype(caption.size()));
}

// Reads "Save Config.txt" and describes what happened: the captions of the choices applied, in order,
// then the error, if any.
struct ReadOutcome {
    bool found = false;
    QStringList applied;
    QString error;
};

// The bytes this process's reads have returned so far (including those of this look, a few hundred).
qint64 BytesReadSoFar()
{
    // The kernel's rchar counts what read calls returned, from the page cache too, so it shows how
    // much was asked for even where no disk was touched.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression readBytes(QStringLiteral("rchar: (\\d+)"));
    return readBytes.match(QString::fromLatin1(io.readAll())).captured(1).toLongLong();
}

// The callback appends while the file is being parsed, so choices delivered before an error stay
// in the outcome. An exception leaves before found is assigned: two good lines and a missing third
// give two captions, an error and found still false.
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

// Returns "written" or the error's message. A std::string is also what RunInChild hands back, so
// the same call serves in this process and in a child. Exceptions other than ConfigError pass
// through.
std::string WriteAndDescribe(const std::string& name, const std::string& text)
{
    try {
        WriteTextFile(name, text);
        return "written";
    } catch (const ConfigError& e) {
        return e.what();
    }
}

// What a name in the current folder stands for, without following a link.
QString KindOf(const QByteArray& name)
{
    struct stat status {};
    // lstat rather than stat: a link is reported as a link, even one that leads nowhere. Any
    // failure counts as "nothing", not just a missing name.
    if (::lstat(name.constData(), &status) != 0)
        return QStringLiteral("nothing");
    if (S_ISREG(status.st_mode))
        return QStringLiteral("file");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("folder");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("link");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("FIFO");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("socket");
    return QStringLiteral("device");
}

// A listening-free Unix socket bound to `name` in the current folder; the socket file stays after close.
bool MakeSocketFile(const QByteArray& name)
{
    // The socket file is made by bind, not by socket. The address is zeroed first and qstrncpy
    // ends the path with a NUL, so passing the size of the whole structure still names just the
    // given path. A name longer than sun_path would be cut short.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

// Without System, QDir leaves out FIFOs, sockets, device nodes and dangling links; without Hidden,
// names that start with a dot, as the temporary files' do. QDir sorts by name unless told
// otherwise, so expected lists must be in that order.
QStringList EntriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The calls recorded of `kinds`.
QStringList CallsOf(const systemcalls::Recording& recording, const QStringList& kinds)
{
    QStringList calls;
    for (const std::string& call : recording.calls()) {
        const QString text = QString::fromStdString(call);
        // The kind is the first word of a recorded call: "open" in "open Save Config.txt
        // O_NONBLOCK".
        if (kinds.contains(text.section(u' ', 0, 0)))
            calls << text;
    }
    return calls;
}

// The old and the new text have the same length and differ in each of their four values. A
// comparison of sizes could not tell them apart, and a mixture of both equals neither.
const QByteArray kOldText = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0\r\nDateTime=2026-01-01@00:00:00";
const std::string kNewText = "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\nDateTime=2026-12-14@10:00:00";

// What stands in the way of a write of "setting.txt".
enum class Obstacle {
    FolderOfThatName,
    FifoOfThatName,
    SocketOfThatName,
    DeviceOfThatName,
    ReadOnlyFile,
    ReadOnlyFolder,
    ReadOnlyFileSystem,
    RemovedWorkingFolder,
    FileSizeLimit,
};

// Mode 0777. Granting the same to owner, group and others makes the answer independent of which of
// them a child without privileges counts as.
constexpr auto kReadWriteAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                               | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                               | QFile::ExeOther;
// Mode 0555: the folder can be listed and entered, but no entry can be created, renamed or removed
// in it.
constexpr auto kReadOnlyAll = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                              | QFile::ReadOther | QFile::ExeOther;

} // namespace

// Lets QTest::addColumn and QFETCH carry an Obstacle in a QVariant. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Obstacle)

class TestConfigFiles : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each row of a test, not just each function, so
    // no row sees the files of the one before.
    void init();
    void cleanup();

    void writeReplacesWholeFile_data();
    void writeReplacesWholeFile();
    void writeKeepsOwnershipWhereTheFileSystemCan_data();
    void writeKeepsOwnershipWhereTheFileSystemCan();
    void writeRunAsRootKeepsTheOwner();
    void writeFailureKeepsOldFile_data();
    void writeFailureKeepsOldFile();
    void writeReplacesALinkNeverItsTarget_data();
    void writeReplacesALinkNeverItsTarget();
    void writeRemovesLeftoversOfAnInterruptedWrite();
    void failedFolderSyncIsAFailedWrite();
    void writeInAFolderThatCannotBeListed();
    void folderNamedInAnotherEncoding();

    void readFixture_data();
    void readFixture();
    void readWithoutFile();
    void readSomethingElseOfThatName_data();
    void readSomethingElseOfThatName();
    void readThroughALinkToAFile();
    void readOpensWithoutWaiting();
    void readUnreadableFile();
    void readOnlyAsFarAsTheExaminedLines_data();
    void readOnlyAsFarAsTheExaminedLines();
    void writtenChoicesReadBack();

private:
    std::unique_ptr<testsupport::WorkingFolder> m_folder;
};

void TestConfigFiles::init()
{
    // The right-hand side is built before an old folder would be released. cleanup has emptied the
    // pointer by then, so two working folders do not overlap.
    m_folder = std::make_unique<testsupport::WorkingFolder>();
    QVERIFY(m_folder->isValid());
}

// Qt Test calls this after a failed test as well, so a check that returns early needs no folder
// clean-up of its own.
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
    // The new text has 43 bytes. Written over the 500 in place without truncation, it would leave
    // 457 of the old ones behind it.
    QTest::newRow("leaves no byte of a longer file") << QByteArray(500, 'x') << text;
    QTest::newRow("overwrites a shorter file") << QByteArray("ab") << text;
    QTest::newRow("empty text empties the file") << QByteArray("old contents") << QByteArray("");
    QTest::newRow("empty text creates an empty file") << QByteArray() << QByteArray("");
    // The length is given because the second byte is NUL: without it the array would end after one
    // byte. The row also shows that a CR LF pair is not translated.
    QTest::newRow("8-bit bytes as they are") << QByteArray() << QByteArray("\xff\x00\r\n\x80", 5);
}

void TestConfigFiles::writeReplacesWholeFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, text);

    // isNull, not isEmpty: QByteArray() stands for no file, while QByteArray("") would stand for
    // an existing empty one.
    if (!before.isNull())
        QVERIFY(WriteFile("setting.txt", before));
    WriteTextFile(kDeviceSettingFileName, text.toStdString());

    // Reading back under the literal name also pins the value of kDeviceSettingFileName.
    QCOMPARE(ReadFile("setting.txt"), text);
    // Exactly one entry: a temporary file left beside the result would fail here.
    QCOMPARE(EntriesOf("."), QStringList{"setting.txt"});
}

void TestConfigFiles::writeKeepsOwnershipWhereTheFileSystemCan_data()
{
    QTest::addColumn<int>("modeBefore");
    QTest::addColumn<QString>("failingCall"); // empty: none
    QTest::addColumn<int>("error");           // of the failing call
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("modeAfter");       // -1: whatever the file system gives

    // 0640 is neither the 0644 a new file gets under the common umask 022 nor the 0600 of mkstemp,
    // so finding it afterwards points to the replaced file's mode.
    QTest::newRow("permission bits kept") << 0640 << "" << 0 << "written" << 0640;
    QTest::newRow("set-user-id, set-group-id and sticky bits never carried over")
        << 07755 << "" << 0 << "written" << 0755;
    // FAT and exFAT keep no permissions or owners; FUSE and SMB say so in these words.
    QTest::newRow("no fchmod: ENOSYS (a FAT card through FUSE)") << 0640 << "fchmod" << ENOSYS << "written" << -1;
    QTest::newRow("no fchmod: EPERM") << 0640 << "fchmod" << EPERM << "written" << -1;
    QTest::newRow("no fchmod: EOPNOTSUPP") << 0640 << "fchmod" << EOPNOTSUPP << "written" << -1;
    // A refused change of owner does not cost the permission bits: 0640 is still expected, unlike
    // in the fchmod rows above.
    QTest::newRow("no fchown: ENOSYS") << 0640 << "fchown" << ENOSYS << "written" << 0640;
    QTest::newRow("no fchown: EPERM") << 0640 << "fchown" << EPERM << "written" << 0640;
    // EIO is not among the errors that mean "not supported here", so it is reported, and both the
    // old text and the old mode must survive.
    QTest::newRow("an I/O error is a failed write, the old file whole")
        << 0640 << "fchmod" << EIO << "Cannot write file setting.txt (Input/output error)" << 0640;
}

void TestConfigFiles::writeKeepsOwnershipWhereTheFileSystemCan()
{
    QFETCH(int, modeBefore);
    QFETCH(QString, failingCall);
    QFETCH(int, error);
    QFETCH(QString, outcome);
    QFETCH(int, modeAfter);

    QVERIFY(WriteFile("setting.txt", kOldText));
    // Set by chmod because the mode a file is created with is filtered by the umask, and this one
    // must be exact.
    QVERIFY(::chmod("setting.txt", static_cast<mode_t>(modeBefore)) == 0);
    std::string result;
    {
        const QByteArray call = failingCall.toLatin1();
        // The block destroys the forced failure before the checks, which then run against the
        // ordinary system calls. The name's bytes are declared first, so they outlive the object
        // that was given a pointer to them.
        const auto failing = failingCall.isEmpty() ? nullptr
                                                   : std::make_unique<systemcalls::Failing>(call.constData(), error);
        result = WriteAndDescribe(kDeviceSettingFileName, kNewText);
    }

    QCOMPARE(QString::fromStdString(result), outcome);
    QCOMPARE(ReadFile("setting.txt"), outcome == "written" ? QByteArray::fromStdString(kNewText) : kOldText);
    QCOMPARE(EntriesOf("."), QStringList{"setting.txt"});
    struct stat status {};
    QVERIFY(::stat("setting.txt", &status) == 0);
    if (modeAfter >= 0)
        QCOMPARE(status.st_mode & 07777, mode_t(modeAfter));
    // Checked in the rows with -1 too: whatever mode the file system gives, the set-user-id,
    // set-group-id and sticky bits must be clear.
    QCOMPARE(status.st_mode & 07000, mode_t(0));
}

void TestConfigFiles::writeRunAsRootKeepsTheOwner()
{
    // The effective user decides what chown permits, so that is the one asked for, not the real
    // one.
    if (::geteuid() != 0)
        QSKIP("only root can give a file away");
    // A user's file, replaced by a run under sudo: it stays the user's, who can write it again.
    constexpr uid_t kNobody = 65534;
    QVERIFY(WriteFile("setting.txt", kOldText));
    QVERIFY(::chown("setting.txt", kNobody, kNobody) == 0);
    QVERIFY(::chmod("setting.txt", 0600) == 0);

    QCOMPARE(QString::fromStdString(WriteAndDescribe(kDeviceSettingFileName, kNewText)), QStringLiteral("written"));

    struct stat status {};
    QVERIFY(::stat("setting.txt", &status) == 0);
    QCOMPARE(status.st_uid, kNobody);
    QCOMPARE(status.st_gid, gid_t(kNobody));
    QCOMPARE(status.st_mode & 07777, mode_t(0600));
    // A new file, replacing nothing, is the writer's own.
    QVERIFY(QFile::remove("setting.txt"));
    // The file was removed just before, so there is no earlier owner to take over, and user 0, who
    // runs this, must own the new one.
    QCOMPARE(QString::fromStdString(WriteAndDescribe(kDeviceSettingFileName, kNewText)), QStringLiteral("written"));
    QVERIFY(::stat("setting.txt", &status) == 0);
    QCOMPARE(status.st_uid, uid_t(0));
}

void TestConfigFiles::writeFailureKeepsOldFile_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    // The message is compared whole. "Cannot create file" marks the refusals met before any text
    // is written, "Cannot write file" the failure while writing, as in the last row.
    QTest::addColumn<QString>("error");

    // Each with the system's own reason for what failed.
    QTest::newRow("a folder of that name")
        << Obstacle::FolderOfThatName << "Cannot create file setting.txt (Is a directory)";
    QTest::newRow("a FIFO of that name: refused, not opened (which would hang)")
        << Obstacle::FifoOfThatName << "Cannot create file setting.txt (Is a FIFO, not a regular file)";
    QTest::newRow("a socket of that name")
        << Obstacle::SocketOfThatName << "Cannot create file setting.txt (Is a socket, not a regular file)";
    QTest::newRow("a device node of that name")
        << Obstacle::DeviceOfThatName << "Cannot create file setting.txt (Is a character device, not a regular file)";
    QTest::newRow("a write-protected file")
        << Obstacle::ReadOnlyFile << "Cannot create file setting.txt (Permission denied)";
    QTest::newRow("a folder the user may not write to")
        << Obstacle::ReadOnlyFolder << "Cannot create file setting.txt (Permission denied)";
    QTest::newRow("a write-protected card: read-only file system, not missing rights")
        << Obstacle::ReadOnlyFileSystem << "Cannot create file setting.txt (Read-only file system)";
    QTest::newRow("the working folder was removed")
        << Obstacle::RemovedWorkingFolder << "Cannot create file setting.txt (No such file or directory)";
    QTest::newRow("a file-size limit: the write fails, the program lives")
        << Obstacle::FileSizeLimit << "Cannot write file setting.txt (File too large)";
}

void TestConfigFiles::writeFailureKeepsOldFile()
{
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, error);

    // The defaults change nothing in the child. Each case below puts an obstacle into the folder,
    // into these conditions, or into both; the write itself is the same for all.
    ChildConditions conditions;
    switch (obstacle) {
    case Obstacle::FolderOfThatName:
        QVERIFY(QDir().mkdir("setting.txt"));
        break;
    case Obstacle::FifoOfThatName:
        QVERIFY(::mkfifo("setting.txt", 0666) == 0);
        break;
    case Obstacle::SocketOfThatName:
        QVERIFY(MakeSocketFile("setting.txt"));
        break;
    case Obstacle::DeviceOfThatName:
        // The numbers of /dev/null: a node a mistaken write would replace.
        if (::mknod("setting.txt", S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("cannot make a device node here (needs root)");
        break;
    case Obstacle::ReadOnlyFile:
        QVERIFY(WriteFile("setting.txt", kOldText, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Replacing a file by a rename needs write permission on the folder, not on the file. With
        // the folder open to all, the expected "Permission denied" can come from the file's own
        // mode alone.
        QVERIFY(QFile::setPermissions(".", kReadWriteAll));
        // Root passes permission checks regardless of the mode bits, so the child has to give up
        // its privileges for this obstacle to exist.
        conditions.withoutPrivileges = true;
        break;
    case Obstacle::ReadOnlyFolder:
        // The reverse of the case above: the file is writable by all (0777 without the execute
        // bits is 0666), so the folder is the one obstacle.
        QVERIFY(WriteFile("setting.txt", kOldText, kReadWriteAll & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
        QVERIFY(QFile::setPermissions(".", kReadOnlyAll));
        conditions.withoutPrivileges = true;
        break;
    case Obstacle::ReadOnlyFileSystem:
        QVERIFY(WriteFile("setting.txt", kOldText));
        conditions.readOnlyFileSystem = true;
        // Without root the read-only mount needs a user namespace, which a chroot or a system's policy
        // may refuse.
        if (::geteuid() != 0 && RunInChild(conditions, [] { return std::string("entered"); }) != "entered")
            QSKIP("cannot mount the folder read-only here (not root, and no user namespace may be made)");
        break;
    case Obstacle::RemovedWorkingFolder:
        QVERIFY(QDir().mkdir("gone"));
        QVERIFY(QDir::setCurrent("gone"));
        // The absolute path is needed because this process now stands inside the folder. Linux
        // allows removing it all the same; from then on creating a name in "." fails with ENOENT.
        QVERIFY(::rmdir(QFile::encodeName(m_folder->path() + "/gone").constData()) == 0);
        break;
    case Obstacle::FileSizeLimit:
        QVERIFY(WriteFile("setting.txt", kOldText));
        conditions.noRoomToWrite = true;
        break;
    }
    // Taken after the obstacle is in place and before the write, so the checks below compare
    // against the obstructed state. In the removed folder this is "nothing" and an empty list.
    const QString kindBefore = KindOf("setting.txt");
    const QStringList entriesBefore = EntriesOf(".");

    const std::string outcome = RunInChild(conditions, [&] { return WriteAndDescribe(kDeviceSettingFileName, kNewText); });

    QCOMPARE(QString::fromStdString(outcome), error);
    QCOMPARE(KindOf("setting.txt"), kindBefore);
    // A regular file is the one kind read back here; opening a FIFO to read it would wait for a
    // writer.
    if (kindBefore == "file")
        QCOMPARE(ReadFile("setting.txt"), kOldText);
    // No half-written temporary file is left behind.
    QCOMPARE(EntriesOf("."), entriesBefore);
}

void TestConfigFiles::writeReplacesALinkNeverItsTarget_data()
{
    QTest::addColumn<QString>("target"); // what the link points to, in a folder outside the working one

    QTest::newRow("a link to a file elsewhere") << "file";
    QTest::newRow("a link to a FIFO elsewhere") << "FIFO";
    QTest::newRow("a link to a folder elsewhere") << "folder";
    // For a dangling link, following the link would create the target; the test expects the target
    // to stay absent.
    QTest::newRow("a link to nothing") << "nothing";
}

void TestConfigFiles::writeReplacesALinkNeverItsTarget()
{
    QFETCH(QString, target);

    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    // An absolute path, since a relative one stored in the link would be resolved against the
    // working folder, where the link lies.
    const QString targetPath = elsewhere.filePath("target");
    const QByteArray encodedTarget = QFile::encodeName(targetPath);
    if (target == "file")
        QVERIFY(WriteFile(targetPath, kOldText));
    else if (target == "FIFO")
        QVERIFY(::mkfifo(encodedTarget.constData(), 0666) == 0);
    else if (target == "folder")
        QVERIFY(QDir().mkdir(targetPath));
    QVERIFY(::symlink(encodedTarget.constData(), "setting.txt") == 0);
    const QStringList elsewhereBefore = EntriesOf(elsewhere.path());

    QCOMPARE(QString::fromStdString(WriteAndDescribe(kDeviceSettingFileName, kNewText)), QStringLiteral("written"));

    // KindOf does not follow links, so this tells a new file from a link whose target was
    // overwritten. Reading the contents alone would look the same in both cases.
    QCOMPARE(KindOf("setting.txt"), QStringLiteral("file"));
    QCOMPARE(ReadFile("setting.txt"), QByteArray::fromStdString(kNewText));
    QCOMPARE(EntriesOf("."), QStringList{"setting.txt"});
    // Nothing outside the working folder was touched.
    QCOMPARE(EntriesOf(elsewhere.path()), elsewhereBefore);
    // The column's value doubles as the kind expected afterwards, including "nothing" for the
    // target that was not made.
    QCOMPARE(KindOf(encodedTarget), target);
    if (target == "file")
        QCOMPARE(ReadFile(targetPath), kOldText);
}

void TestConfigFiles::writeRemovesLeftoversOfAnInterruptedWrite()
{
    // What a write cut short at the worst moment leaves: the whole new text, under a name of ours.
    QVERIFY(WriteFile(".setting.txt.trovix-tmp.Ab3xY9", kOldText));
    // This leftover and the one above end in six characters, which is the shape that counts. One
    // holds text and the other is empty, and both have to go.
    QVERIFY(WriteFile(".setting.txt.trovix-tmp.000000", ""));
    // Names that only look alike belong to someone else.
    const QStringList others = {".setting.txt.trovix-tmp.Ab3xY9z", ".setting.txt.trovix-tmp.short",
                                "setting.txt.trovix-tmp.Ab3xY9", ".setting.txt.other.Ab3xY9"};
    // The first two end in seven and in five characters instead of six, the third lacks the
    // leading dot, and the fourth has another word in the middle.
    for (const QString& name : others)
        QVERIFY(WriteFile(name, "not ours"));
    // "folder" has six letters, so the name fits the shape and just the kind of entry protects it;
    // "link00" and "fifo00" work the same way.
    QVERIFY(QDir().mkdir(".setting.txt.trovix-tmp.folder"));
    // Only regular files are ours: a link or a FIFO of the shape of our names was put there by someone.
    QVERIFY(::symlink("setting.txt", ".setting.txt.trovix-tmp.link00") == 0);
    QVERIFY(::mkfifo(".setting.txt.trovix-tmp.fifo00", 0666) == 0);

    QCOMPARE(QString::fromStdString(WriteAndDescribe(kDeviceSettingFileName, kNewText)), QStringLiteral("written"));

    QStringList expected = others;
    expected << ".setting.txt.trovix-tmp.folder" << ".setting.txt.trovix-tmp.link00" << ".setting.txt.trovix-tmp.fifo00"
             << "setting.txt";
    // Sorted to match the order by name in which EntriesOf lists. The two leftovers are absent
    // from the list, so finding either one fails the comparison.
    expected.sort();
    QCOMPARE(EntriesOf("."), expected);
    QCOMPARE(ReadFile("setting.txt"), QByteArray::fromStdString(kNewText));
}

void TestConfigFiles::failedFolderSyncIsAFailedWrite()
{
    // The real sync succeeds in this folder, so the error expected below can come from the
    // replacement alone.
    QCOMPARE(SyncWorkingFolder(), 0);
    // A sync returns 0 for success or an errno value, which WriteTextFile turns into the reason in
    // parentheses.
    const FolderSync failingSync = [] { return EIO; };
    try {
        WriteTextFile(kDeviceSettingFileName, kNewText, failingSync);
        // QFAIL records the failure and returns from the test; it throws nothing that the handler
        // below could take for the expected error.
        QFAIL("a failed sync of the folder went unreported");
    } catch (const ConfigError& e) {
        QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("Cannot write file setting.txt (Input/output error)"));
    }
}

void TestConfigFiles::writeInAFolderThatCannotBeListed()
{
    // A drop box: the user may write and enter it, not list it. It cannot be opened to be synced, as on
    // a file system that cannot sync a folder: no false alarm.
    QVERIFY(QFile::setPermissions(".", QFile::WriteOwner | QFile::ExeOwner | QFile::WriteGroup | QFile::ExeGroup
                                           | QFile::WriteOther | QFile::ExeOther));
    ChildConditions conditions;
    conditions.withoutPrivileges = true;
    const std::string outcome = RunInChild(conditions, [] {
        try {
            WriteConfigurationFiles(DeviceChoices{}, ConfigFlavour::Default, "2026-12-14@10:00:00");
            return std::string("written");
        } catch (const ConfigError& e) {
            return std::string(e.what());
        }
    });
    // Restored before the checks: a failing QCOMPARE returns at once, and the folder would
    // otherwise stay unlistable when it is to be removed.
    QVERIFY(QFile::setPermissions(".", kReadWriteAll));
    QCOMPARE(QString::fromStdString(outcome), QStringLiteral("written"));
    // The text of a default DeviceChoices: 1, 0 and 1, the last line without a line end.
    QCOMPARE(ReadFile("Save Config.txt"), QByteArray("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1"));
}

void TestConfigFiles::folderNamedInAnotherEncoding()
{
    // A card mounted with a legacy code page: "café" in Latin-1, which is not UTF-8.
    const char* folder = "caf\xe9";
    // The plain system calls take the bytes as they are, whereas QDir would encode a QString as
    // UTF-8 and name another folder.
    QVERIFY(::mkdir(folder, 0777) == 0);
    QVERIFY(::chdir(folder) == 0);

    // Each of the three differs from the default of DeviceChoices, so the default-made object
    // below can match only if all three lines were read and applied.
    const DeviceChoices written{MotionChoice::Disable, FrameSizeChoice::P1440, FrequencyChoice::Hz60};
    const std::string outcome = WriteAndDescribe(kSavedChoicesFileName, ComposeSavedChoicesText(written));
    DeviceChoices read;
    const bool found = ParseSavedChoices([&](const Choice& choice) { ApplyChoiceTo(read, choice); });
    // Results are kept in variables and judged at the end, because a failing check returns at once
    // and would leave the folder behind and the process standing in it.
    QVERIFY(::chdir("..") == 0);
    // Qt cannot name it to remove it with the rest.
    ::unlink("caf\xe9/Save Config.txt");
    ::rmdir(folder);

    QCOMPARE(QString::fromStdString(outcome), QStringLiteral("written"));
    QVERIFY(found);
    QVERIFY(read == written);
}

void TestConfigFiles::readFixture_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("applied");
    QTest::addColumn<QString>("error");

    // Each sample in the fixtures' table becomes a row named after its reason, so a new sample is
    // tested without a change here.
    for (const testsupport::SampleSavedChoices& sample : testsupport::ReadSampleSavedChoices(QStringLiteral(FIXTURES_DIR)))
        QTest::newRow(qPrintable(sample.why)) << sample.file << sample.names << sample.error;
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
    // A file that causes an error is not reported as found, since the exception comes before the
    // result is assigned.
    QCOMPARE(outcome.found, error.isEmpty());
}

void TestConfigFiles::readWithoutFile()
{
    QVERIFY(WriteFile("Save Config", "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0")); // a near miss of the name
    const ReadOutcome outcome = ReadSavedChoices();
    // A missing file is an ordinary start, not an error: no choice is applied and no message is
    // given.
    QVERIFY(!outcome.found);
    QCOMPARE(outcome.applied, QStringList{});
    QCOMPARE(outcome.error, QString());
}

void TestConfigFiles::readSomethingElseOfThatName_data()
{
    QTest::addColumn<QString>("kind");
    // None is a file of saved choices; a FIFO, opened, would block the start for good.
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a FIFO") << "FIFO";
    QTest::newRow("a link to a FIFO") << "link to FIFO";
    QTest::newRow("a socket") << "socket";
    QTest::newRow("a link to nothing") << "link to nothing";
}

void TestConfigFiles::readSomethingElseOfThatName()
{
    QFETCH(QString, kind);

    // The remaining kind, "link to nothing", falls to the last branch, so a new row needs a branch
    // of its own before it.
    if (kind == "folder")
        QVERIFY(QDir().mkdir("Save Config.txt"));
    else if (kind == "FIFO")
        QVERIFY(::mkfifo("Save Config.txt", 0666) == 0);
    else if (kind == "link to FIFO")
        QVERIFY(::mkfifo("pipe", 0666) == 0 && ::symlink("pipe", "Save Config.txt") == 0);
    else if (kind == "socket")
        QVERIFY(MakeSocketFile("Save Config.txt"));
    else
        QVERIFY(::symlink("nowhere", "Save Config.txt") == 0);

    // In a child, so that a read that blocks fails the test instead of hanging it.
    const std::string outcome = RunInChild({}, [] {
        ::alarm(5);
        const ReadOutcome read = ReadSavedChoices();
        // The outcome crosses the process boundary as one string: found, captions and error,
        // separated by bars.
        return (QString::number(read.found) + "|" + read.applied.join(' ') + "|" + read.error).toStdString();
    });
    // Not found, nothing applied, no error: the same answer as for a missing file.
    QCOMPARE(QString::fromStdString(outcome), QStringLiteral("0||"));
}

void TestConfigFiles::readThroughALinkToAFile()
{
    QVERIFY(WriteFile("saved-elsewhere.txt", "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0"));
    QVERIFY(::symlink("saved-elsewhere.txt", "Save Config.txt") == 0);
    // Reading follows a link to a regular file, while writing replaces the link itself.
    const ReadOutcome outcome = ReadSavedChoices();
    QVERIFY(outcome.found);
    QCOMPARE(outcome.applied, (QStringList{"Disable", "1080P", "60Hz"}));
}

void TestConfigFiles::readOpensWithoutWaiting()
{
    // Opened so that a FIFO put in the file's place after it was looked at cannot hang the start.
    QVERIFY(WriteFile("Save Config.txt", "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0"));
    // Must exist before the read, as it can record just the calls made during its life.
    systemcalls::Recording recording;
    QVERIFY(ReadSavedChoices().found);
    // Compared as a whole list, so a second open or one without O_NONBLOCK fails the test.
    QCOMPARE(CallsOf(recording, {"open"}), QStringList{"open Save Config.txt O_NONBLOCK"});
}

void TestConfigFiles::readUnreadableFile()
{
    // Mode 0200: nobody has read permission, whichever class the child falls in.
    QVERIFY(WriteFile("Save Config.txt", "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0", QFile::WriteOwner));
    // The folder stays open to all, so that the child can reach the file and its mode is what
    // refuses.
    QVERIFY(QFile::setPermissions(".", kReadWriteAll));

    const std::string outcome = RunInChild({/*withoutPrivileges=*/true}, [] {
        const ReadOutcome read = ReadSavedChoices();
        return (read.applied.join(' ') + "|" + read.error).toStdString();
    });
    QCOMPARE(QString::fromStdString(outcome), QStringLiteral("|Cannot open file Save Config.txt"));
}

void TestConfigFiles::readOnlyAsFarAsTheExaminedLines_data()
{
    QTest::addColumn<QByteArray>("start");    // the file's first bytes
    QTest::addColumn<qint64>("fillTo");       // then a hole (NUL bytes, no disk) or `filler` up to this size
    QTest::addColumn<char>("filler");         // 0: a hole
    QTest::addColumn<QByteArray>("end");      // and these bytes last
    QTest::addColumn<QStringList>("applied");
    QTest::addColumn<QString>("error");

    // Widened before the shift: 4 GiB is 4294967296, more than a 32-bit int holds.
    constexpr qint64 GiB = qint64(1) << 30;
    constexpr qint64 MiB = qint64(1) << 20;
    const QByteArray lines = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0\r\n";
    QTest::newRow("4 GiB whose first three lines are valid") << lines << 4 * GiB << '\0' << QByteArray()
                                                             << QStringList{"Disable", "1080P", "60Hz"} << "";
    // Two choices are applied, then the third line (index 2) is missing. These lines end in a bare
    // LF, which the reader must accept as well as CR LF.
    QTest::newRow("4 GiB of nothing after two lines") << QByteArray("MotionSensitivity=0\nVideoSize=1\n") << 4 * GiB
                                                      << '\0' << QByteArray() << QStringList{"Disable", "1440P"}
                                                      << "List index out of bounds (2)";
    // Erased flash reads as 0xFF: past the first few KiB the text counts as ended.
    QTest::newRow("a first line of 64 MiB of 0xFF, then two valid lines")
        << QByteArray("MotionSensitivity=0") << 64 * MiB << '\xff' << QByteArray("\r\nVideoSize=2\r\nFlicker=0")
        << QStringList{} << "List index out of bounds (1)";
}

void TestConfigFiles::readOnlyAsFarAsTheExaminedLines()
{
    QFETCH(QByteArray, start);
    QFETCH(qint64, fillTo);
    QFETCH(char, filler);
    QFETCH(QByteArray, end);
    QFETCH(QStringList, applied);
    QFETCH(QString, error);

    {
        // The enclosing block closes the file, which flushes Qt's buffer, before the child reads
        // it.
        QFile file("Save Config.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(start) == start.size());
        if (filler == '\0') {
            // Growing the file leaves a hole that reads as NUL bytes, so 4 GiB cost no disk space
            // where the file system supports holes.
            QVERIFY(file.resize(fillTo));
        } else {
            // Whole blocks of 1 MiB as long as they fit: after the 19 bytes at the start, 63 of
            // them go in, because a 64th would pass 64 MiB.
            const QByteArray block(1 << 20, filler);
            while (file.size() + block.size() <= fillTo)
                QVERIFY(file.write(block) == block.size());
        }
        // resize does not move the write position, so without this the last bytes would land right
        // after the start instead of at the end.
        QVERIFY(file.seek(file.size()));
        QVERIFY(file.write(end) == end.size());
    }

    // Far less memory than the file's size: reading it whole would fail with std::bad_alloc. And no more
    // read than the lines examined: the bytes the kernel counts the child's reads have returned.
    ChildConditions conditions;
    // 16 MiB, a quarter of the smallest file in the table.
    conditions.memoryHeadroom = 16 << 20;
    const std::string outcome = RunInChild(conditions, [] {
        // Counted inside the child, whose counter is its own. The first look's own bytes show up
        // in the difference, which is what the extra 1024 allow for.
        const qint64 before = BytesReadSoFar();
        const ReadOutcome read = ReadSavedChoices();
        const qint64 bytesRead = BytesReadSoFar() - before;
        return (read.applied.join(' ') + "|" + read.error + "|" + QString::number(bytesRead <= qint64(kSavedChoicesBytesExamined) + 1024))
            .toStdString();
    });

    // The final 1 says that the bytes read stayed within the limit.
    QCOMPARE(QString::fromStdString(outcome), applied.join(' ') + "|" + error + "|1");
}

void TestConfigFiles::writtenChoicesReadBack()
{
    // Goes through each combination of the three groups; every write replaces the file of the
    // round before.
    for (MotionChoice motion : kMotionChoices) {
        for (FrameSizeChoice frameSize : kFrameSizeChoices) {
            for (FrequencyChoice frequency : kFrequencyChoices) {
                const DeviceChoices written{motion, frameSize, frequency};
                WriteTextFile(kSavedChoicesFileName, ComposeSavedChoicesText(written));

                // Starts from choices other than the defaults, so a line that is left out or not
                // applied shows up wherever the written choice differs from these.
                DeviceChoices read{MotionChoice::Disable, FrameSizeChoice::P1440, FrequencyChoice::Hz60};
                QVERIFY(ParseSavedChoices([&](const Choice& choice) { ApplyChoiceTo(read, choice); }));
                QVERIFY(read == written);
            }
        }
    }
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestConfigFiles)
#include "tst_configfiles.moc"
