#pragma once

#include <QAccessibleWidget>

// A window with a label menu bar as assistive technology sees it: a frame
// whose children are its widgets' as usual, except that the bar comes first
// and stands for the labels it holds.
class MenuBarWindowAccessible final : public QAccessibleWidget
{
public:
    explicit MenuBarWindowAccessible(QWidget *window);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QList<QAccessibleInterface *> children() const;
};
