#pragma once

// A program of ours started on the X display the test runs under and driven with xdotool as a user
// would: by window titles and keys. Both the Linux program and the Windows one under Wine are driven
// so; they have the same windows and keyboard.

#include "ChildProcess.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

inline constexpr int kDesktopTimeoutMs = 60000;
// How long Wine's desktop may take to come up, beyond which something is wrong with Wine (the helper
// that waits for it gives up after five minutes).
inline constexpr int kDesktopWaitMs = 330000;

// Title patterns (xdotool search --name) of the main window, whatever its caption, and the error box.
extern const QString kMainWindowTitle;
extern const QString kErrorBoxTitle;

// A pattern for exactly this title.
QString ExactTitle(const QString& title);

// The id of a visible window whose title matches, or an empty text.
QString VisibleWindow(const QString& titlePattern);

// The id of the window that has the keyboard's focus (as the window manager says), or an empty text.
QString ActiveWindow();

// Focuses the window and types the keys (xdotool key names), 50 ms apart.
void PressKeys(const QString& window, const QStringList& keys);

// The window's client area on the screen, and its outer frame (title bar and borders included, as the
// window manager reports them).
QRect ClientGeometry(const QString& window);
QRect FrameGeometry(const QString& window);

// One of the window's X properties as xprop prints it, e.g. WM_CLASS(STRING) = "a", "b".
QString WindowProperty(const QString& window, const QString& property);
// One of the root window's, as xprop prints it.
QString RootWindowProperty(const QString& property);

// The whole screen as it is shown (ImageMagick's import, which sees what xwd can miss).
QImage Screenshot();

// The main window on screen once its first clock tick shows in `clock` (`before`), and again once the
// keyboard's focus, moved to the radio button "Enable" four Tabs from the start, shows around `enable`
// (`focused`), with its client area. `clock` and `enable` are where those controls stand in the client
// area; a picture that never comes within the time-out is taken as it is then.
struct WindowPictures {
    QRect client;
    QImage before;
    QImage focused;
};
WindowPictures PhotographBeforeAndWithFocusOnEnable(const QString& window, const QRect& clock, const QRect& enable);

// A window manager on the display for as long as the object lives, as any desktop has one.
class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool isRunning() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};

class ProgramOnDisplay {
public:
    // `program` with `arguments`, run in the current folder under the conditions, with `environment`
    // added to the test's own.
    ProgramOnDisplay(const QString& program, const QStringList& arguments = {},
                     const QProcessEnvironment& environment = {}, ChildConditions conditions = {});
    ~ProgramOnDisplay();

    ProgramOnDisplay(const ProgramOnDisplay&) = delete;
    ProgramOnDisplay& operator=(const ProgramOnDisplay&) = delete;

    void start();
    bool running() const { return m_process.state() == QProcess::Running; }
    QProcess& process() { return m_process; }

    // The window whose title matches, once it shows; empty if it does not within the time-out.
    QString waitForWindow(const QString& titlePattern);
    // The main window, answering with Return any error box shown before it.
    QString waitForMainWindow();
    QString waitForErrorBox() { return waitForWindow(kErrorBoxTitle); }
    // Checks (QtTest) that an error box comes first, while no main window is up, and that the program
    // reported `error` in it; then answers it with Return.
    void answerErrorShownBeforeTheWindow(const QString& error);

    // Presses Exit (one Tab from "Create configuration file", which has the focus) and waits for the end.
    bool exitByKeyboard(const QString& window);
    // Waits for the program to end; true when it ended normally with exit code 0.
    bool endsWithSuccess();

    // Everything the program wrote on stderr, and of it the lines the program itself reported (its
    // error boxes, "Project1: ..."), without the platform's own warnings.
    QString errors();
    QStringList reports();
    // The lines the program wrote on stdout.
    QStringList output();

private:
    QString copyForEveryone(const QString& program);
    // A warning in the test's log: whether the program ended, and when.
    void sayWhyNoWindow(const QString& titlePattern);

    QTemporaryDir m_copyFolder;
    QString m_program;
    QStringList m_arguments;
    QProcess m_process;
    QElapsedTimer m_started;
    QByteArray m_stderr;
    QByteArray m_stdout;
};

} // namespace testsupport
