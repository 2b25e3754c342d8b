#pragma once

#include <QAccessibleObject>

class LabelMenuBar;

// The menu bar row as assistive technology sees it: a menu bar, a child of
// the window, whose children are the row's labels (menu items), File to List.
// It covers its shown labels.
class LabelMenuBarAccessible final : public QAccessibleObject
{
public:
    explicit LabelMenuBarAccessible(LabelMenuBar *bar);

    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;

private:
    LabelMenuBar *bar() const;
};
