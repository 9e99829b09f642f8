#include "VirtualDesktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

namespace testsupport {

VirtualDesktop::VirtualDesktop(const QSize& screen, bool withWindowManager)
    : m_previousDisplay(qgetenv("DISPLAY"))
{
    // The first display number nobody uses.
    int number = 90;
    while (number < 200
           && (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))
               || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))))
        ++number;
    m_display = QStringLiteral(":%1").arg(number);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(QStringLiteral("Xvfb"), {m_display, "-screen", "0",
                                            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), "-ac",
                                            "-nolisten", "tcp", "-noreset"});
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
    QDeadlineTimer deadline(kDesktopTimeoutMs);
    while (!QFile::exists(socket) && !deadline.hasExpired() && m_server.state() != QProcess::NotRunning)
        QTest::qWait(20);
    if (!QFile::exists(socket)) {
        m_error = QStringLiteral("Xvfb did not start on ") + m_display;
        return;
    }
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
