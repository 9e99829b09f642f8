// A smoke run under Wayland: a headless weston compositor is started before Qt, the window shows on
// Qt's wayland platform with the app id of its desktop entry, and "Create configuration file" writes
// both files; the real Project1 starts there too.

#include "TestFiles.h"
#include "Unit1.h"
#include "WorkingFolder.h"
#include "qt/Application.h"

#include <QtTest>

#include <QPushButton>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char kSocket[] = "wayland-trovix-test";

// weston with its headless backend, in a runtime folder of its own, for the life of the test program.
class HeadlessCompositor {
public:
    bool start()
    {
        char folder[] = "/tmp/trovix-wayland-XXXXXX";
        if (!::mkdtemp(folder))
            return false;
        m_runtimeFolder = folder;
        ::setenv("XDG_RUNTIME_DIR", folder, 1);
        m_pid = ::fork();
        if (m_pid == 0) {
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
            ::execlp("weston", "weston", "--backend=headless-backend.so", "--socket", kSocket, "--width=1280",
                     "--height=1024", "--idle-time=0", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Ready once its socket is there.
        const std::string socket = m_runtimeFolder + "/" + kSocket;
        for (int i = 0; i < 200; ++i) {
            struct stat status {};
            if (::stat(socket.c_str(), &status) == 0)
                return true;
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
                return false;
            ::usleep(50 * 1000);
        }
        return false;
    }

    ~HeadlessCompositor()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (!m_runtimeFolder.empty())
            QDir(QString::fromStdString(m_runtimeFolder)).removeRecursively();
    }

private:
    pid_t m_pid = -1;
    std::string m_runtimeFolder;
};

} // namespace

class TestWayland : public QObject {
    Q_OBJECT

private slots:
    void windowShowsAndCreateWritesBothFiles();
    void realProgramStarts();
};

void TestWayland::windowShowsAndCreateWritesBothFiles()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    testsupport::WorkingFolder folder;
    QVERIFY(folder.isValid());

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* create = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    QTest::mouseClick(create, Qt::LeftButton);

    QCOMPARE(testsupport::ReadFile(QStringLiteral("setting.txt")).size(), 107);
    QCOMPARE(testsupport::ReadFile(QStringLiteral("Save Config.txt")),
             QByteArray("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1"));
    QVERIFY(!form.isVisible());
}

void TestWayland::realProgramStarts()
{
    testsupport::WorkingFolder folder;
    QProcess program;
    program.start(QStringLiteral(PROJECT1_PATH), {});
    QVERIFY(program.waitForStarted());
    // Still running, its window up, after a good while: it did not fail to reach the compositor.
    QVERIFY2(!program.waitForFinished(3000), qPrintable(QString::fromLocal8Bit(program.readAllStandardError())));
    program.terminate();
    QVERIFY(program.waitForFinished());
}

int main(int argc, char* argv[])
{
    HeadlessCompositor compositor;
    if (!compositor.start()) {
        std::fprintf(stderr, "tst_wayland: weston's headless compositor did not start\n");
        return 1;
    }
    ::setenv("WAYLAND_DISPLAY", kSocket, 1);
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    QApplication application(argc, argv);
    qt::SetUpApplicationLook();
    QGuiApplication::setDesktopFileName(QStringLiteral("trovix-setup"));
    TestWayland test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland.moc"
