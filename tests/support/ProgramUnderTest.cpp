#include "ProgramUnderTest.h"

#include <QDir>
#include <QFile>

namespace testsupport {

System SystemUnderTest()
{
    // Anything other than exactly "windows", an unset variable included, selects Linux.
    return qEnvironmentVariable("TROVIX_PROGRAM") == QLatin1String("windows") ? System::Windows : System::Linux;
}

QString WindowsExecutable()
{
    return qEnvironmentVariable("TROVIX_PROJECT1_EXE");
}

QString WinePrefix()
{
    return qEnvironmentVariable("TROVIX_WINE_PREFIX");
}

QString NameOf(System system)
{
    return system == System::Windows ? QStringLiteral("the Windows program under Wine")
                                     : QStringLiteral("the Linux program");
}

QProcessEnvironment WineEnvironment(const QString& prefix)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("WINEPREFIX"), prefix);
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree=;mshtml="));
    // A runtime folder of the prefix's own, made here: Wine 10 looks for a Wayland display in it and, where
    // there is none to look in (a test run from a plain shell, a chroot), says so on the first program's
    // standard error, which the tests read.
    const QString runtime = prefix + QStringLiteral(".runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return environment;
}

WineSession::WineSession(const QString& prefix, int dpi)
    : m_environment(QProcessEnvironment::systemEnvironment())
    , m_dpi(dpi)
{
    m_environment.insert(WineEnvironment(prefix));
    end();
    // Wine reads the density when its server starts: set, then start again.
    run(QStringLiteral("wine"), {"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                                 "/d", QString::number(dpi), "/f"});
    end();
    // cmd.exe waits on its input, which stays open until the session ends.
    m_keeper.setProcessEnvironment(m_environment);
    m_keeper.setStandardOutputFile(QProcess::nullDevice());
    m_keeper.setStandardErrorFile(QProcess::nullDevice());
    m_keeper.start(QStringLiteral("wine"), {"cmd.exe"});
    m_keeper.waitForStarted(kDesktopTimeoutMs);
    // The desktop is up before any program of the tests starts, however long it takes to come.
    const QString waitForDesktop = qEnvironmentVariable("TROVIX_WAIT_FOR_DESKTOP");
    if (!waitForDesktop.isEmpty()) {
        QProcess waiting;
        waiting.setProcessEnvironment(m_environment);
        waiting.setProcessChannelMode(QProcess::MergedChannels);
        waiting.start(QStringLiteral("wine"), {waitForDesktop});
        if (!waiting.waitForFinished(kDesktopWaitMs) || waiting.exitCode() != 0)
            qWarning("Wine's desktop did not come up: %s", qPrintable(QString::fromLocal8Bit(waiting.readAll()).trimmed()));
    }
}

WineSession::~WineSession()
{
    m_keeper.closeWriteChannel();
    if (!m_keeper.waitForFinished(kDesktopTimeoutMs))
        qWarning("Wine's cmd.exe did not end within %d s of its input's end", kDesktopTimeoutMs / 1000);
    end();
}

void WineSession::end()
{
    // Its server, and with it its programs; then any process of the prefix the server no longer knew.
    run(QStringLiteral(END_WINE_PATH), {m_environment.value(QStringLiteral("WINEPREFIX"))});
}

void WineSession::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(kDesktopTimeoutMs) || process.exitCode() != 0)
        qWarning("%s %s did not end well: %s", qPrintable(program), qPrintable(arguments.join(u' ')),
                 qPrintable(QString::fromLocal8Bit(process.readAll()).trimmed()));
}

namespace {

QProcessEnvironment ForSystem(System system, const QString& winePrefix, QProcessEnvironment environment)
{
    // Inserted last, so these values win over the caller's.
    if (system == System::Windows)
        environment.insert(WineEnvironment(winePrefix));
    else
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

} // namespace

ProgramUnderTest::ProgramUnderTest(System system, const QString& linuxProgram, const QString& windowsProgram,
                                   const QString& winePrefix, const QStringList& arguments,
                                   const QProcessEnvironment& environment, ChildConditions conditions)
    : ProgramOnDisplay(system == System::Windows ? QStringLiteral("wine") : linuxProgram,
                       system == System::Windows ? QStringList{windowsProgram} + arguments : arguments,
                       ForSystem(system, winePrefix, environment), conditions)
{
}

QString ReportedPath(System system, const QString& name)
{
    return ReportedPathOf(system, QDir::currentPath() + QLatin1Char('/') + name);
}

QString ReportedPathOf(System system, const QString& path)
{
    if (system == System::Linux)
        return path;
    return QStringLiteral("Z:") + QDir::toNativeSeparators(path).replace(u'/', u'\\');
}

} // namespace testsupport
