/*
 * Lists a window's accessible children with the menu bar put first and the bar's labels left out.
 * The count, the lookup by index and the reverse lookup all go through children(), which builds
 * the list anew each time, so they agree with one another.
 */
#include "widgets/menubarwindowaccessible.h"

#include "widgets/labelmenubar.h"
#include "widgets/menulabel.h"

MenuBarWindowAccessible::MenuBarWindowAccessible(QWidget *window)
    : QAccessibleWidget(window, QAccessible::Window)
{
}

QList<QAccessibleInterface *> MenuBarWindowAccessible::children() const
{
    QList<QAccessibleInterface *> out;
    LabelMenuBar *bar = LabelMenuBar::of(*widget());
    if (!bar)
        return out;
    out.append(QAccessible::queryAccessibleInterface(bar));
    const QList<MenuLabel *> labels = bar->labels();
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
        QAccessibleInterface *c = QAccessibleWidget::child(i);
        // Labels are reached through the bar and would otherwise appear twice. With eight child
        // widgets, five of them labels, the list holds 1 + 3 = 4.
        if (c && !labels.contains(qobject_cast<MenuLabel *>(c->object())))
            out.append(c);
    }
    return out;
}

int MenuBarWindowAccessible::childCount() const
{
    return int(children().size());
}

QAccessibleInterface *MenuBarWindowAccessible::child(int index) const
{
    const QList<QAccessibleInterface *> all = children();
    return index >= 0 && index < all.size() ? all[index] : nullptr;
}

int MenuBarWindowAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return int(children().indexOf(const_cast<QAccessibleInterface *>(child)));
}
