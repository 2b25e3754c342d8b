#include "widgets/picturebuttonaccessible.h"

#include "widgets/picturebutton.h"

PictureButtonAccessible::PictureButtonAccessible(PictureButton *button)
    : QAccessibleWidget(button, QAccessible::Button)
{
}

PictureButton *PictureButtonAccessible::button() const
{
    return static_cast<PictureButton *>(widget());
}

QString PictureButtonAccessible::clickAction() const
{
    return button()->isCheckable() ? toggleAction() : pressAction();
}

QAccessible::Role PictureButtonAccessible::role() const
{
    return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
}

QAccessible::State PictureButtonAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = button()->isDown();
    if (button()->isCheckable()) {
        s.checkable = true;
        s.checked = button()->isChecked();
    }
    return s;
}

QStringList PictureButtonAccessible::actionNames() const
{
    QStringList names;
    if (button()->isEnabled())
        names.append(clickAction());
    return names + QAccessibleWidget::actionNames();
}

void PictureButtonAccessible::doAction(const QString &actionName)
{
    if (actionName == clickAction()) {
        if (button()->isEnabled())
            button()->animateClick();
    } else {
        QAccessibleWidget::doAction(actionName);
    }
}
