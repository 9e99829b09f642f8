/*
 * Moves the choice and the focus among radio buttons from an event filter, while each button's
 * focus policy follows its checked state. One filter, owned by the container, serves the buttons
 * that exist when it is installed; buttons added later are not watched. Returning true from the
 * filter keeps the key from the button's own handling.
 */
#include "qt/RadioGroups.h"

#include <QKeyEvent>
#include <QRadioButton>

namespace qt {
namespace {

void FollowCheckedState(QRadioButton& button)
{
    // ClickFocus takes an unchecked button out of the Tab order, yet a click or setFocus() still
    // reaches it.
    button.setFocusPolicy(button.isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// The arrow keys of the radio buttons it watches.
class ArrowKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* button = static_cast<QRadioButton*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool arrow = key->key() == Qt::Key_Right || key->key() == Qt::Key_Down || key->key() == Qt::Key_Left
                           || key->key() == Qt::Key_Up;
        // An arrow held with Shift, Ctrl or Alt is not a move within the group (Qt's own buttons would
        // move without wrapping): it does nothing.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return arrow;
        switch (key->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            moveWithinGroup(*button, +1);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Up:
            moveWithinGroup(*button, -1);
            return true;
        default:
            return false;
        }
    }

private:
    static void moveWithinGroup(QRadioButton& from, int step)
    {
        const QList<QRadioButton*> group = from.parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        const auto count = group.size();
        // The nearest button comes first; stopping before count keeps the search from returning to
        // `from`.
        for (qsizetype offset = 1; offset < count; ++offset) {
            // In C++ a remainder can be negative, hence the added count: from index 0 of 3 going
            // back, -1 % 3 is -1, and (-1 + 3) % 3 is 2, the last button.
            QRadioButton* to = group.at(((group.indexOf(&from) + step * offset) % count + count) % count);
            if (to->isEnabled() && to->isVisible()) {
                to->setChecked(true);
                to->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }
};

} // namespace

void GiveRadioGroupsWindowsKeys(QWidget& container)
{
    auto* arrowKeys = new ArrowKeys(&container);
    for (QRadioButton* button : container.findChildren<QRadioButton*>()) {
        FollowCheckedState(*button);
        QObject::connect(button, &QRadioButton::toggled, button, [button] { FollowCheckedState(*button); });
        button->installEventFilter(arrowKeys);
    }
}

} // namespace qt
