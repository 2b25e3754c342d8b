#pragma once

#include <QAccessibleWidget>

class MenuLabel;

// A label of the menu bar row as assistive technology sees it: a menu item of
// the row's menu bar that has a pop-up. Its "Press" action presses the label
// once the call has returned, so the caller is not held while the modal menu
// is open; the action's key is the label's key binding.
class MenuLabelAccessible final : public QAccessibleWidget
{
public:
    explicit MenuLabelAccessible(MenuLabel *label);

    QAccessibleInterface *parent() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    MenuLabel *label() const;
};
