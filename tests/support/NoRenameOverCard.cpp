#include "NoRenameOverCard.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {
namespace {

constexpr int kToolTimeoutMs = 30000;

// Whether a file system is mounted at `folder`.
bool MountedAt(const QString& folder)
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    // The fifth field of a line is where it is mounted (with spaces as \040; ours has none).
    const QByteArray where = QFile::encodeName(QDir(folder).canonicalPath());
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        if (line.split(' ').value(4) == where)
            return true;
    }
    return false;
}

// Waits for `program` to have mounted its file system at `folder`, or to end.
bool WaitForMount(QProcess& program, const QString& folder)
{
    const QDeadlineTimer deadline(kToolTimeoutMs);
    while (program.state() != QProcess::NotRunning && !MountedAt(folder) && !deadline.hasExpired())
        program.waitForFinished(20);
    return MountedAt(folder);
}

// Unmounts `folder` and waits for the program that served it to end: empty, or what went wrong.
QString Unmount(QProcess& program, const QString& folder)
{
    QProcess fusermount;
    fusermount.setProcessChannelMode(QProcess::MergedChannels);
    fusermount.start(QStringLiteral("fusermount"), {"-u", folder});
    if (!fusermount.waitForFinished(kToolTimeoutMs) || fusermount.exitStatus() != QProcess::NormalExit || fusermount.exitCode() != 0)
        return QStringLiteral("fusermount -u failed: ") + QString::fromLocal8Bit(fusermount.readAll());
    // A file system may write the rest of its data after the unmount has returned.
    if (!program.waitForFinished(kToolTimeoutMs) || program.exitStatus() != QProcess::NormalExit)
        return program.program() + QStringLiteral(" did not end after the unmount: ") + QString::fromLocal8Bit(program.readAll());
    return {};
}

} // namespace

NoRenameOverCard::NoRenameOverCard()
{
    const QString program = qEnvironmentVariable("TROVIX_NO_RENAME_OVER_FS");
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        m_error = QStringLiteral("no file system that refuses a rename over a file (TROVIX_NO_RENAME_OVER_FS: ") + program
                  + QStringLiteral("); scripts/deps test installs libfuse3-dev, which builds it");
        return;
    }
    if (!QFile::exists(QStringLiteral("/dev/fuse"))) {
        m_error = QStringLiteral("FUSE is not available here (no /dev/fuse): the card cannot be mounted");
        return;
    }
    QDir().mkpath(backing());
    QDir().mkpath(mountPoint());
    m_fileSystem.setProcessChannelMode(QProcess::MergedChannels);
    m_fileSystem.start(program, {backing(), mountPoint()});
    if (!WaitForMount(m_fileSystem, mountPoint())) {
        m_fileSystem.kill();
        m_fileSystem.waitForFinished(kToolTimeoutMs);
        m_error = program + QStringLiteral(" could not mount the card: ") + QString::fromLocal8Bit(m_fileSystem.readAll());
        return;
    }
    m_mounted = true;
}

NoRenameOverCard::~NoRenameOverCard()
{
    unmount();
}

QString NoRenameOverCard::mountPoint() const
{
    return m_folder.filePath(QStringLiteral("card"));
}

QString NoRenameOverCard::backing() const
{
    return m_folder.filePath(QStringLiteral("backing"));
}

bool NoRenameOverCard::unmount()
{
    if (!m_mounted)
        return true;
    m_error = Unmount(m_fileSystem, mountPoint());
    m_mounted = !m_error.isEmpty() && MountedAt(mountPoint());
    return m_error.isEmpty();
}

} // namespace testsupport
