#include "WorkingFolder.h"

#include <QDir>
#include <QFile>

namespace testsupport {

WorkingFolder::WorkingFolder()
    : m_previous(QDir::currentPath())
{
    m_valid = m_folder.isValid() && QDir::setCurrent(m_folder.path());
}

WorkingFolder::~WorkingFolder()
{
    QDir::setCurrent(m_previous);
    // A test may have taken rights away from the folder; without them it cannot be removed.
    QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace testsupport
