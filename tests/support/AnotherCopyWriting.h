#pragma once

// Another copy of the program in the middle of a write, stalled there (on a slow card, say): it holds
// the folder's writing lock until the object ends. It is tests/helpers/hold_writing_lock, which takes
// the lock with the program's own code, run on the system under test (under Wine for the Windows
// program) from TROVIX_HOLD_WRITING_LOCK.

#include "ProgramUnderTest.h"

#include <QProcess>
#include <QString>

namespace testsupport {

class AnotherCopyWriting {
public:
    // Takes the lock of the current folder; `winePrefix` for the Windows program.
    AnotherCopyWriting(System system, const QString& winePrefix);
    // Lets go of it, and waits for the helper to end.
    ~AnotherCopyWriting();
    AnotherCopyWriting(const AnotherCopyWriting&) = delete;
    AnotherCopyWriting& operator=(const AnotherCopyWriting&) = delete;

    // Empty once the lock is held; what went wrong otherwise.
    QString error() const { return m_error; }

private:
    QProcess m_helper;
    QString m_error;
};

} // namespace testsupport
