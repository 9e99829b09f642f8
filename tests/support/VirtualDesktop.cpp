#include "VirtualDesktop.h"

#include <QDeadlineTimer>
#include <QTest>

namespace testsupport {

VirtualDesktop::VirtualDesktop(const QSize& screen, bool withWindowManager)
    : m_previousDisplay(qgetenv("DISPLAY"))
{
    // The server takes a display number nobody uses, and says which once it accepts connections: two
    // tests that start one at the same moment cannot take the same.
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0",
                                            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), "-ac",
                                            "-nolisten", "tcp", "-noreset"});
    QDeadlineTimer deadline(kDesktopTimeoutMs);
    QByteArray number;
    while (!number.endsWith('\n') && !deadline.hasExpired() && m_server.state() != QProcess::NotRunning) {
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
    }
    if (!number.endsWith('\n')) {
        m_error = QStringLiteral("Xvfb did not start");
        return;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    qputenv("DISPLAY", m_display.toLatin1());
    if (!withWindowManager)
        return;
    m_windowManager = std::make_unique<WindowManager>();
    if (!m_windowManager->isRunning())
        m_error = QStringLiteral("openbox did not start");
}

VirtualDesktop::~VirtualDesktop()
{
    m_windowManager.reset();
    m_server.terminate();
    m_server.waitForFinished(kDesktopTimeoutMs);
    qputenv("DISPLAY", m_previousDisplay);
}

} // namespace testsupport
