#include "qt/ErrorBox.h"

#include "qt/ApplicationTitle.h"

#include "core/ApplicationRules.h"

#include <QFontDatabase>
#include <QMessageBox>

#include <cstdio>

namespace qt {

QString ErrorBoxText(std::string_view message)
{
    return QString::fromStdString(core::ErrorBoxText(message));
}

void ShowErrorBox(std::string_view message)
{
    const QString title = ApplicationTitle();
    const QString text = ErrorBoxText(message);
    // Also for whoever started the program from a terminal or a script, by the name they started it by.
    std::fprintf(stderr, "%s: %s\n", qPrintable(CommandName()), qPrintable(text));
    std::fflush(stderr);

    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont)); // the desktop's, as a system box
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace qt
