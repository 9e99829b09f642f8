/*
 * Looks for an active modal message box every 10 ms. The timer also fires in the event loop that
 * QMessageBox::exec() runs, so the box is answered while its opener still waits there.
 */
#include "MessageBoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>

namespace testsupport {

MessageBoxWatcher::MessageBoxWatcher()
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxWatcher::answer);
    m_timer.start();
}

void MessageBoxWatcher::answer()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    ShownMessageBox shown;
    shown.text = box->text();
    shown.caption = box->windowTitle();
    shown.icon = box->icon();
    shown.applicationModal = box->windowModality() == Qt::ApplicationModal;
    for (QAbstractButton* button : box->buttons())
        shown.buttons << button->text();
    // Recorded before the click, which may close the box.
    m_shown.push_back(shown);
    if (!box->buttons().isEmpty())
        box->buttons().first()->click();
}

} // namespace testsupport
