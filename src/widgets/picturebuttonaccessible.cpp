/*
 * Maps a picture button onto Qt's accessibility calls, reading its state afresh each time. The
 * role and the click action both follow isCheckable(), so a button made checkable later changes
 * both together. Value requests go out through the button's signal, and the value read back is
 * what the button holds.
 */
#include "widgets/picturebuttonaccessible.h"

#include "widgets/picturebutton.h"

#include <algorithm>
#include <cmath>

PictureButtonAccessible::PictureButtonAccessible(PictureButton *button)
    : QAccessibleWidget(button, QAccessible::Button)
{
}

PictureButton *PictureButtonAccessible::button() const
{
    return static_cast<PictureButton *>(widget());
}

// actionNames() and doAction() both take the name from here, so the name offered is the one
// accepted.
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
        // A disabled button ignores the request, even from a caller that learned the name while it
        // was enabled; it is not passed on to the base class.
        if (button()->isEnabled())
            button()->animateClick();
    } else {
        QAccessibleWidget::doAction(actionName);
    }
}

void *PictureButtonAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Without a range set, the question goes to the base class, so a plain button is not offered
    // as a value through this object.
    if (type == QAccessible::ValueInterface && button()->hasValue())
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant PictureButtonAccessible::currentValue() const
{
    return button()->value().current;
}

void PictureButtonAccessible::setCurrentValue(const QVariant &value)
{
    const PictureButton::Value &range = button()->value();
    bool ok = false;
    const double asked = value.toDouble(&ok);
    // NaN and infinities are dropped before the clamp, as lround() has no usable result for NaN.
    // With a range of 0 to 100, 130 is requested as 100 and 42.5 as 43. Nothing is stored here:
    // currentValue() changes only once setValue() is called on the button.
    if (ok && std::isfinite(asked))
        emit button()->valueRequested(
            int(std::lround(std::clamp(asked, double(range.minimum), double(range.maximum)))));
}

QVariant PictureButtonAccessible::maximumValue() const
{
    return button()->value().maximum;
}

QVariant PictureButtonAccessible::minimumValue() const
{
    return button()->value().minimum;
}

QVariant PictureButtonAccessible::minimumStepSize() const
{
    return button()->value().step;
}
