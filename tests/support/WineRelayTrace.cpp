/*
 * Narrows Wine's relay trace through the prefix's registry, then judges the text of such a trace
 * by the order of its calls. The two meet only in the list of calls: a trace without
 * SetCurrentDirectoryW or SetErrorMode is itself reported as a fault.
 */
#include "WineRelayTrace.h"

#include "ProgramOnDisplay.h"
#include "ProgramUnderTest.h"

#include <QProcess>
#include <QRegularExpression>

namespace testsupport {

bool TraceOnlyCalls(const QString& prefix, const QString& calls)
{
    QProcess setting;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(WineEnvironment(prefix));
    setting.setProcessEnvironment(environment);
    setting.start(QStringLiteral("wine"), {"reg", "add", "HKCU\\Software\\Wine\\Debug", "/v", "RelayInclude", "/t",
                                           "REG_SZ", "/d", calls, "/f"});
    // A wine that cannot be started, runs past the time-out, crashes or returns an error gives
    // false.
    return setting.waitForFinished(kDesktopTimeoutMs) && setting.exitStatus() == QProcess::NormalExit
           && setting.exitCode() == 0;
}

QString MissingDiskBoxFault(const QString& trace)
{
    const qsizetype entered = trace.indexOf(QStringLiteral("Call KERNEL32.SetCurrentDirectoryW("));
    if (entered < 0)
        return QStringLiteral("no folder was entered:\n") + trace;
    // The first SetErrorMode in the trace is the one judged; a later one cannot make up for it.
    const QRegularExpressionMatch set = QRegularExpression(QStringLiteral("Call KERNEL32\\.SetErrorMode\\(([0-9a-f]+)\\)")).match(trace);
    if (!set.hasMatch() || set.capturedStart() > entered)
        return QStringLiteral("the error mode was not set before the first folder was entered:\n") + trace;
    const uint mode = set.captured(1).toUInt(nullptr, 16);
    constexpr uint kFailCriticalErrors = 1;
    if (!(mode & kFailCriticalErrors))
        return QStringLiteral("the error mode set does not fail critical errors: ") + set.captured();
    // The modes it had: what GetErrorMode said, where it was asked before.
    const QRegularExpressionMatch had = QRegularExpression(QStringLiteral("Ret  KERNEL32\\.GetErrorMode\\(\\) retval=([0-9a-f]+)")).match(trace);
    if (had.hasMatch() && had.capturedStart() < set.capturedStart()) {
        const uint before = had.captured(1).toUInt(nullptr, 16);
        // Every bit set before must still be set: 8001 after 8000 passes, while 1 after 8000 drops
        // a mode and is reported.
        if ((mode & before) != before)
            return QStringLiteral("the error mode set drops modes it had: %1 after %2").arg(set.captured(), had.captured());
    }
    return {};
}

} // namespace testsupport
