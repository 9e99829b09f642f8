#pragma once

// Reading and making the small files the tests put in their working folders.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

// The file's bytes, or "<missing>" when it cannot be read.
QByteArray ReadFile(const QString& name);

// Creates or replaces the file with exactly these bytes, then gives it these permissions if any.
bool WriteFile(const QString& name, const QByteArray& bytes, QFile::Permissions permissions = {});

} // namespace testsupport
