/*
 * Failures come back as values for the caller to judge, not as failed checks: "<missing>" from
 * reading, false from writing.
 */
#include "TestFiles.h"

namespace testsupport {

QByteArray ReadFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool WriteFile(const QString& name, const QByteArray& bytes, QFile::Permissions permissions)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    // Writes out what is buffered before the rights change.
    file.close();
    return !permissions || file.setPermissions(permissions);
}

} // namespace testsupport
