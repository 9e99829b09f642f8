/*
 * Makes a title from a path: the part after the last slash of either kind, up to its first dot,
 * with all but the first character lower-cased, so "/opt/MyTool.v2.exe" gives "Mytool".
 */
#include "platform/ApplicationTitle.h"

#include <QCoreApplication>

namespace platform {

QString ApplicationTitleFromExecutable(const QString& executablePath)
{
    const qsizetype folderEnd = std::max(executablePath.lastIndexOf(u'/'), executablePath.lastIndexOf(u'\\'));
    QString name = executablePath.mid(folderEnd + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle()
{
    return ApplicationTitleFromExecutable(QCoreApplication::applicationFilePath());
}

} // namespace platform
