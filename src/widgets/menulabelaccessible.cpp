/*
 * Presents a menu label to assistive technology by answering the menu-specific questions itself
 * and leaving the others to QAccessibleWidget. Name, key and press all come from the label at the
 * time of the call, so nothing is cached here that could go stale.
 */
#include "widgets/menulabelaccessible.h"

#include "widgets/labelmenubar.h"
#include "widgets/menulabel.h"

MenuLabelAccessible::MenuLabelAccessible(MenuLabel *label)
    : QAccessibleWidget(label, QAccessible::MenuItem)
{
}

MenuLabel *MenuLabelAccessible::label() const
{
    // The constructor takes only a MenuLabel, so the static cast holds as long as the widget
    // exists.
    return static_cast<MenuLabel *>(widget());
}

QAccessibleInterface *MenuLabelAccessible::parent() const
{
    const LabelMenuBar *bar = LabelMenuBar::of(*label()->window());
    // Only a label the bar lists names the bar as its parent; with no bar, or for another label,
    // the ordinary widget parent answers.
    if (bar && bar->labels().contains(label()))
        return QAccessible::queryAccessibleInterface(const_cast<LabelMenuBar *>(bar));
    return QAccessibleWidget::parent();
}

QString MenuLabelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && label()->accessibleName().isEmpty())
        return label()->text();
    if (t == QAccessible::Accelerator)
        return label()->keyBinding().toString(QKeySequence::NativeText);
    return QAccessibleWidget::text(t);
}

QAccessible::State MenuLabelAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.hasPopup = true;
    return s;
}

QStringList MenuLabelAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void MenuLabelAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        QMetaObject::invokeMethod(label(), &MenuLabel::press, Qt::QueuedConnection);
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList MenuLabelAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == pressAction() && !label()->keyBinding().isEmpty())
        return {label()->keyBinding().toString(QKeySequence::NativeText)};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
