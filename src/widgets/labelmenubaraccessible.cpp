/*
 * Presents the label row to assistive technology as a menu bar. The bar is a plain QObject, so its
 * window, area and visibility are worked out from the window and the labels. Nothing is cached
 * here: each answer is read from the bar when asked.
 */
#include "widgets/labelmenubaraccessible.h"

#include "widgets/labelmenubar.h"
#include "widgets/menulabel.h"

#include <QCoreApplication>
#include <QWidget>

LabelMenuBarAccessible::LabelMenuBarAccessible(LabelMenuBar *bar)
    : QAccessibleObject(bar)
{
}

LabelMenuBar *LabelMenuBarAccessible::bar() const
{
    return static_cast<LabelMenuBar *>(object());
}

QWindow *LabelMenuBarAccessible::window() const
{
    return bar()->window().windowHandle();
}

QAccessibleInterface *LabelMenuBarAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(&bar()->window());
}

int LabelMenuBarAccessible::childCount() const
{
    return int(bar()->labels().size());
}

QAccessibleInterface *LabelMenuBarAccessible::child(int index) const
{
    // Hidden labels are counted too, so an index keeps its label when one is hidden; childCount()
    // and indexOfChild() use the same order.
    const QList<MenuLabel *> labels = bar()->labels();
    if (index < 0 || index >= labels.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(labels[index]);
}

int LabelMenuBarAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // A child of another class casts to nullptr, which is not in the list, giving -1.
    return int(bar()->labels().indexOf(qobject_cast<MenuLabel *>(child->object())));
}

QString LabelMenuBarAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return QCoreApplication::translate("LabelMenuBar", "Menu bar");
    return {};
}

QAccessible::Role LabelMenuBarAccessible::role() const
{
    return QAccessible::MenuBar;
}

QAccessible::State LabelMenuBarAccessible::state() const
{
    QAccessible::State s;
    if (!bar()->window().isVisible())
        s.invisible = true;
    return s;
}

QRect LabelMenuBarAccessible::rect() const
{
    QRect area;
    // Labels 40 and 50 pixels wide, side by side, give an area 90 wide; with none shown the
    // rectangle stays null.
    for (const MenuLabel *label : bar()->labels()) {
        if (label->isVisible())
            area |= QRect(label->mapToGlobal(QPoint(0, 0)), label->size());
    }
    return area;
}
