#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A fresh temporary folder made the current directory for the lifetime of the object, since the program
// reads and writes its files there. The previous current directory comes back afterwards.
class WorkingFolder {
public:
    WorkingFolder();
    ~WorkingFolder();

    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    bool isValid() const { return m_valid; }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QString m_previous;
    bool m_valid = false;
};

} // namespace testsupport
