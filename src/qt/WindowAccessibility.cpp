#include "qt/WindowAccessibility.h"

#include <QAccessibleWidget>
#include <QDialog>
#include <QMainWindow>

namespace qt {
namespace {

QAccessibleInterface* WindowInterface(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Dialogs and main windows already are windows to Qt; the box of a message has its own interface.
    if (!widget || !widget->isWindow() || qobject_cast<QDialog*>(widget) || qobject_cast<QMainWindow*>(widget)
        || widget->windowType() == Qt::ToolTip || widget->windowType() == Qt::Popup)
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window); // named by its title, as it changes
}

} // namespace

void ReportWindowsAsWindows()
{
    QAccessible::installFactory(WindowInterface);
}

} // namespace qt
