#include "FatCard.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace testsupport {
namespace {

constexpr int kToolTimeoutMs = 30000;

// mtools refuses an image whose geometry it does not know unless told not to check it.
QProcessEnvironment MtoolsEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MTOOLS_SKIP_CHECK"), QStringLiteral("1"));
    return environment;
}

// The program by name, else where Debian puts the system's tools (mkfs.vfat, fsck.fat), which are not in
// an ordinary user's PATH.
QString Executable(const QString& name)
{
    const QString inPath = QStandardPaths::findExecutable(name);
    return inPath.isEmpty() ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}) : inPath;
}

} // namespace

FatCard::FatCard(const QMap<QString, QByteArray>& files, Mount mount, const QString& parentFolder)
    : m_folder(parentFolder.isEmpty() ? QDir::temp().filePath(QStringLiteral("fat-card-XXXXXX"))
                                      : QDir(parentFolder).filePath(QStringLiteral("fat-card-XXXXXX")))
    , m_image(m_folder.filePath(QStringLiteral("card.img")))
{
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("cannot make a folder for the card: ") + m_folder.errorString();
        return;
    }
    if (!QFile::exists(QStringLiteral("/dev/fuse"))) {
        m_error = QStringLiteral("FUSE is not available here (no /dev/fuse): the card cannot be mounted");
        return;
    }
    QFile image(m_image);
    // FAT32 needs some 33 MiB at least; the image is sparse.
    if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(64) << 20)) {
        m_error = QStringLiteral("cannot make the card image");
        return;
    }
    image.close();
    int exitCode = -1;
    QString output = run(QStringLiteral("mkfs.vfat"), {"-F", "32", "-n", "RECORDER", m_image}, &exitCode);
    if (exitCode != 0) {
        m_error = QStringLiteral("mkfs.vfat failed: ") + output;
        return;
    }
    const QString copy = m_folder.filePath(QStringLiteral("copy"));
    for (auto file = files.begin(); file != files.end(); ++file) {
        QFile source(copy);
        if (!source.open(QIODevice::WriteOnly | QIODevice::Truncate) || source.write(file.value()) != file.value().size()) {
            m_error = QStringLiteral("cannot write ") + copy;
            return;
        }
        source.close();
        output = run(QStringLiteral("mcopy"), {"-i", m_image, copy, "::" + file.key()}, &exitCode);
        if (exitCode != 0) {
            m_error = QStringLiteral("mcopy could not put a file on the card: ") + output;
            return;
        }
    }
    QDir().mkpath(mountPoint());
    m_fusefat.setProcessChannelMode(QProcess::MergedChannels);
    m_fusefat.start(QStringLiteral("fusefat"), {"-f", "-o", mount == Mount::Writable ? "rw+" : "ro", m_image, mountPoint()});
    const QDeadlineTimer deadline(kToolTimeoutMs);
    while (m_fusefat.state() != QProcess::NotRunning && !mounted() && !deadline.hasExpired())
        m_fusefat.waitForFinished(20);
    if (!mounted()) {
        m_fusefat.kill();
        m_fusefat.waitForFinished(kToolTimeoutMs);
        m_error = QStringLiteral("fusefat could not mount the card: ") + QString::fromLocal8Bit(m_fusefat.readAll());
        return;
    }
    m_mounted = true;
}

bool FatCard::mounted() const
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    // The fifth field of a line is where it is mounted (with spaces as \040; ours has none).
    const QByteArray where = QFile::encodeName(QDir(mountPoint()).canonicalPath());
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        if (line.split(' ').value(4) == where)
            return true;
    }
    return false;
}

FatCard::~FatCard()
{
    unmount();
    // Detached by now: a fusefat that a user of the card still keeps busy is ended, not left behind.
    if (m_fusefat.state() != QProcess::NotRunning) {
        m_fusefat.kill();
        m_fusefat.waitForFinished(kToolTimeoutMs);
    }
}

QString FatCard::mountPoint() const
{
    return m_folder.filePath(QStringLiteral("card"));
}

bool FatCard::unmount()
{
    if (!m_mounted)
        return true;
    int exitCode = -1;
    const QString output = run(QStringLiteral("fusermount"), {"-u", mountPoint()}, &exitCode);
    if (exitCode != 0) {
        m_error = QStringLiteral("fusermount -u failed: ") + output;
        // Still in use (a program of a failed case may hold a file, or its working folder, there): detached
        // all the same, so that no mount outlives the test, not even one whose fusefat is then ended; fusefat
        // itself ends once the last user lets go.
        int lazyExitCode = -1;
        run(QStringLiteral("fusermount"), {"-u", "-z", mountPoint()}, &lazyExitCode);
        m_mounted = lazyExitCode != 0;
        return false;
    }
    m_mounted = false;
    // fusefat writes the rest of the image, and marks it clean, after the unmount has returned.
    if (!m_fusefat.waitForFinished(kToolTimeoutMs) || m_fusefat.exitStatus() != QProcess::NormalExit) {
        m_error = QStringLiteral("fusefat did not end after the unmount: ") + QString::fromLocal8Bit(m_fusefat.readAll());
        return false;
    }
    return true;
}

QString FatCard::problems() const
{
    int exitCode = -1;
    const QString output = run(QStringLiteral("fsck.fat"), {"-n", m_image}, &exitCode);
    // A tool that did not run leaves -1, so its message is returned as a problem rather than taken
    // for a good verdict.
    return exitCode == 0 ? QString() : output;
}

QStringList FatCard::files() const
{
    QStringList names;
    // mdir -b prints whole paths: "::/REC1.WAV" becomes "REC1.WAV". Sorting makes the list
    // independent of the order in the directory.
    for (const QString& line : run(QStringLiteral("mdir"), {"-b", "-i", m_image, "::"}).split(u'\n', Qt::SkipEmptyParts))
        names << line.section(u'/', -1);
    names.sort();
    return names;
}

QByteArray FatCard::read(const QString& name) const
{
    const QString copy = m_folder.filePath(QStringLiteral("copy"));
    // Without this, a failed mcopy would leave the previous file's bytes to be returned. With it,
    // the open below fails and gives "<missing>", which differs from an empty file.
    QFile::remove(copy);
    run(QStringLiteral("mcopy"), {"-n", "-i", m_image, "::" + name, copy});
    QFile file(copy);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString FatCard::run(const QString& program, const QStringList& arguments, int* exitCode) const
{
    QProcess process;
    process.setProcessEnvironment(MtoolsEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString executable = Executable(program);
    if (executable.isEmpty()) {
        if (exitCode)
            *exitCode = -1;
        return program + QStringLiteral(" is not installed (looked in PATH, /usr/sbin and /sbin)");
    }
    process.start(executable, arguments);
    if (!process.waitForFinished(kToolTimeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        if (exitCode)
            *exitCode = -1;
        return program + QStringLiteral(" did not run: ") + process.errorString();
    }
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromLocal8Bit(process.readAll()).trimmed();
}

} // namespace testsupport
