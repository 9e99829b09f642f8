#pragma once

// A desktop of its own for the tests that need a screen of a given size: a virtual X display (Xvfb) with
// a window manager on it, made the display of this process and of the programs it starts for as long as
// the object lives; the display before comes back afterwards.

#include "ProgramOnDisplay.h"

#include <QProcess>
#include <QSize>
#include <QString>

#include <memory>

namespace testsupport {

class VirtualDesktop {
public:
    // Without a window manager, a window stands where its program puts it: nothing moves it on screen.
    explicit VirtualDesktop(const QSize& screen, bool withWindowManager = true);
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    // Empty when the desktop is up, else why not.
    QString error() const { return m_error; }
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
    QByteArray m_previousDisplay;
    std::unique_ptr<WindowManager> m_windowManager;
    QString m_error;
};

} // namespace testsupport
