#pragma once

// Which of the two programs a run of the end-to-end cases drives: the Linux Project1, or the Windows
// Project1.exe under Wine. Both show the same window and keyboard and write the same files, so the
// cases are written once and run against each (TROVIX_PROGRAM=linux or windows).

#include "ProgramOnDisplay.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

enum class System { Linux, Windows };

// The program this run tests, from TROVIX_PROGRAM.
System SystemUnderTest();
QString NameOf(System system);

// The Windows program under test (the 64-bit or the 32-bit build) and the Wine prefix it runs in, from
// TROVIX_PROJECT1_EXE and TROVIX_WINE_PREFIX, which CTest sets.
QString WindowsExecutable();
QString WinePrefix();

// What a Wine program of the tests' prefix runs with; makes the prefix's runtime folder where it is missing.
QProcessEnvironment WineEnvironment(const QString& prefix);

// One Wine server, and one Wine desktop on this display, for the prefix while the object lives. Left to
// themselves, the desktop ends about a second after the last program's window closes and the server
// soon after: a program started in that moment can race their ending (its start then takes seconds
// longer, or its window never shows). A console program kept waiting keeps both. Whatever is left of an
// earlier session of the prefix (bound to another display, maybe) is ended first, and this one at the
// end: its server and every process of the prefix (scripts/end-wine), also one still starting when the
// server went.
//
// The desktop is up when the object is made, where TROVIX_WAIT_FOR_DESKTOP names
// tests/windows/wait_for_desktop.exe: on a busy machine it can take longer than a first program's
// window waits for it (that window is then never made).
//
// `dpi` is the screen density Wine reports (LogPixels in the prefix): 96 for 100 %, 144 for 150 %.
class WineSession {
public:
    explicit WineSession(const QString& prefix, int dpi = 96);
    ~WineSession();
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;

    int dpi() const { return m_dpi; }

private:
    void end();
    void run(const QString& program, const QStringList& arguments);

    QProcessEnvironment m_environment;
    int m_dpi;
    QProcess m_keeper;
};

// The program under test, started in the current folder with `arguments`.
class ProgramUnderTest : public ProgramOnDisplay {
public:
    // `linuxProgram` runs on X11; `windowsProgram` under Wine in `winePrefix`.
    ProgramUnderTest(System system, const QString& linuxProgram, const QString& windowsProgram,
                     const QString& winePrefix, const QStringList& arguments = {},
                     const QProcessEnvironment& environment = {}, ChildConditions conditions = {});
};

// How the program names `name` in the current folder on its standard output: "/tmp/x/setting.txt", or
// under Wine "Z:\tmp\x\setting.txt".
QString ReportedPath(System system, const QString& name);
// The same for the file at an absolute path.
QString ReportedPathOf(System system, const QString& absolutePath);

} // namespace testsupport
