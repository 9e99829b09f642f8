/*
 * Turns a UTF-8 message into box text and shows it in a modal box as plain text, so markup in it
 * is not interpreted.
 */
#include "platform/ErrorBox.h"

#include "platform/ApplicationTitle.h"

#include <QMessageBox>

namespace platform {

QString ErrorBoxText(std::string_view message)
{
    QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    // Compared unsigned, so that the last byte of a non-ASCII character (0x80 or more) also counts
    // as above ".".
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        text += u'.';
    return text;
}

void ShowErrorBox(std::string_view message)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(message), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace platform
