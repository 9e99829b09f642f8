/*
 * Lets Tab reach a radio button only while it is checked, by giving unchecked ones a click-only
 * focus policy and refreshing it on every toggle.
 */
#include "platform/RadioTabStops.h"

#include <QRadioButton>

namespace platform {
namespace {

void FollowCheckedState(QRadioButton& button)
{
    button.setFocusPolicy(button.isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace

void TabToCheckedRadioButtons(QWidget& container)
{
    for (QRadioButton* button : container.findChildren<QRadioButton*>()) {
        FollowCheckedState(*button);
        QObject::connect(button, &QRadioButton::toggled, button, [button] { FollowCheckedState(*button); });
    }
}

} // namespace platform
