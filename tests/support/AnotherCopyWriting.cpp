/*
 * Starts the helper as a child process and keeps it alive as long as the object lives. The
 * constructor returns once the helper has printed its line, has ended or has run out of time; the
 * destructor closes the helper's standard input and waits for it to end.
 */
#include "AnotherCopyWriting.h"

#include <QDeadlineTimer>

namespace testsupport {

AnotherCopyWriting::AnotherCopyWriting(System system, const QString& winePrefix)
{
    const QString helper = qEnvironmentVariable("TROVIX_HOLD_WRITING_LOCK");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (system == System::Windows) {
        environment.insert(WineEnvironment(winePrefix));
        m_helper.setProcessEnvironment(environment);
        m_helper.start(QStringLiteral("wine"), {helper});
    } else {
        m_helper.start(helper, {});
    }
    // Its "held" line, once the lock is taken: as long as a program's start may take.
    const QDeadlineTimer deadline(kDesktopTimeoutMs);
    // Waits in short steps, so that the helper's end and the deadline are both noticed.
    while (!m_helper.canReadLine() && m_helper.state() != QProcess::NotRunning && !deadline.hasExpired())
        m_helper.waitForReadyRead(100);
    if (m_helper.readLine().trimmed() != "held")
        m_error = helper + QStringLiteral(" took no lock: ") + QString::fromLocal8Bit(m_helper.readAllStandardError());
}

AnotherCopyWriting::~AnotherCopyWriting()
{
    m_helper.closeWriteChannel();
    if (!m_helper.waitForFinished(kDesktopTimeoutMs))
        m_helper.kill();
    // Collects the process after a kill.
    m_helper.waitForFinished();
}

} // namespace testsupport
