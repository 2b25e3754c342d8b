#pragma once

#include <QAccessibleInterface>
#include <QKeySequence>
#include <QPointer>

class QAction;
class QMenu;

// An item of a popup menu as assistive technology reads it. Its name is the
// item's accessible name where one is given (setName), so that a caption
// written for the eye ("Repeat Playlis", "&Fullscreen         Alt+Enter")
// is read as clean words; otherwise the caption without its mnemonic mark
// and without a key written after a run of blanks. A checkable item says it
// is checkable, checked or not (as a check box). Its key binding is the item's shortcut, or
// the key given with setKeyBinding() for a key the window handles itself.
// Its action ("Press", or "Show menu" for a submenu) runs as a click does.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit MenuItemAccessible(QAction *action);

    static void setName(QAction &action, const QString &name);
    static void setKeyBinding(QAction &action, const QKeySequence &keys);

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    // The menu the item is shown in: the open one of those holding it.
    QMenu *menu() const;
    QString keyBinding() const;

    QPointer<QAction> m_action;
};
