/*
 * Applies the title rule from core to Qt strings, passing Qt's lower-casing in as a function.
 */
#include "qt/ApplicationTitle.h"

#include "core/ApplicationRules.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace qt {

QString ApplicationTitleFromExecutable(const QString& executablePath)
{
    const auto lowerCase = [](std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
    };
    return QString::fromStdString(core::ApplicationTitleFromExecutable(executablePath.toStdString(), lowerCase));
}

QString ApplicationTitle()
{
    return ApplicationTitleFromExecutable(QCoreApplication::applicationFilePath());
}

// Takes the file name from argument 0, so "/usr/bin/trovix-setup" gives "trovix-setup"; when
// argument 0 is absent or empty the title is used.
QString CommandName()
{
    const QString started = QCoreApplication::arguments().value(0);
    return started.isEmpty() ? ApplicationTitle() : QFileInfo(started).fileName();
}

} // namespace qt
