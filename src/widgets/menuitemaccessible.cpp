/*
 * Describes an action in a menu to assistive technology as a menu item, check box or separator.
 * Answers are drawn from the action and from the menu that menu() picks among its holders, so they
 * follow the current state. The static setters store a name and keys on the action itself, where
 * text() and keyBinding() find them. A submenu is the item's only child, and doAction() accepts
 * just what actionNames() offers.
 */
#include "widgets/menuitemaccessible.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QStyle>

namespace {

// Dynamic properties on the action, so they can be set before an interface for it exists.
constexpr char kNameProperty[] = "ondaviaAccessibleName";
constexpr char kKeysProperty[] = "ondaviaAccessibleKeys";

// "&Open file" reads "Open file", "Fish && chips" "Fish & chips"; a key
// written after two or more blanks is not part of the name.
QString plainCaption(const QString &caption)
{
    static const QRegularExpression keyAfterBlanks(QStringLiteral("\\s{2,}.*$"));
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    QString text = caption;
    // "&Open  Ctrl+O" with two blanks becomes "&Open" here, then "Open" below.
    text.remove(keyAfterBlanks);
    // Each match takes the mark and the character after it, so "&&" is used up as a pair and
    // leaves one "&".
    return text.replace(mark, QStringLiteral("\\1"));
}

} // namespace

MenuItemAccessible::MenuItemAccessible(QAction *action) : m_action(action) {}

void MenuItemAccessible::setName(QAction &action, const QString &name)
{
    action.setProperty(kNameProperty, name);
}

void MenuItemAccessible::setKeyBinding(QAction &action, const QKeySequence &keys)
{
    // Kept only to be reported by keyBinding(); this gives the action no working shortcut.
    action.setProperty(kKeysProperty, keys);
}

bool MenuItemAccessible::isValid() const
{
    return m_action && menu();
}

QObject *MenuItemAccessible::object() const
{
    return m_action;
}

QMenu *MenuItemAccessible::menu() const
{
    if (!m_action)
        return nullptr;
    // An action may sit in several menus. The one on screen wins, so that parent, position and
    // state match what the user sees; with none open, the first holder stands in.
    QMenu *first = nullptr;
    for (QObject *holder : m_action->associatedObjects()) {
        auto *menu = qobject_cast<QMenu *>(holder);
        if (menu && menu->isVisible())
            return menu;
        if (menu && !first)
            first = menu;
    }
    return first;
}

QWindow *MenuItemAccessible::window() const
{
    QMenu *owner = menu();
    return owner ? owner->window()->windowHandle() : nullptr;
}

QAccessibleInterface *MenuItemAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(menu());
}

QAccessibleInterface *MenuItemAccessible::child(int index) const
{
    return index == 0 && m_action && m_action->menu() ? QAccessible::queryAccessibleInterface(m_action->menu())
                                                      : nullptr;
}

int MenuItemAccessible::childCount() const
{
    return m_action && m_action->menu() ? 1 : 0;
}

int MenuItemAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return child && m_action && child->object() == m_action->menu() ? 0 : -1;
}

QAccessibleInterface *MenuItemAccessible::childAt(int x, int y) const
{
    QAccessibleInterface *submenu = child(0);
    // A point on the item itself but outside the submenu gives nullptr.
    return submenu && submenu->rect().contains(x, y) ? submenu : nullptr;
}

QString MenuItemAccessible::keyBinding() const
{
    if (!m_action)
        return {};
    QKeySequence keys = m_action->shortcut();
    // The action's real shortcut goes first; the stored keys serve only an item without one.
    if (keys.isEmpty())
        keys = m_action->property(kKeysProperty).value<QKeySequence>();
    return keys.toString(QKeySequence::PortableText);
}

QString MenuItemAccessible::text(QAccessible::Text t) const
{
    if (!m_action)
        return {};
    switch (t) {
    case QAccessible::Name: {
        const QString name = m_action->property(kNameProperty).toString();
        // A name given through setName() is used as it is, without removing marks or keys.
        return name.isEmpty() ? plainCaption(m_action->text()) : name;
    }
    case QAccessible::Accelerator:
        return keyBinding();
    case QAccessible::Description:
        return m_action->statusTip();
    default:
        return {};
    }
}

// Does nothing: an item's text can't be changed through this interface.
void MenuItemAccessible::setText(QAccessible::Text, const QString &) {}

QRect MenuItemAccessible::rect() const
{
    QMenu *owner = menu();
    if (!owner || !m_action)
        return {};
    const QRect shown = owner->actionGeometry(m_action);
    // actionGeometry() is relative to the menu, while rect() must be in screen coordinates: an
    // item at (0, 24) in a menu at (100, 200) is reported at (100, 224).
    return shown.translated(owner->mapToGlobal(QPoint(0, 0)));
}

// Qt 6.4's AT-SPI bridge passes on neither a checkable state nor a role
// for a check menu item: a toggle is told as a check box, which a screen
// reader reads with "checked" or "not checked".
QAccessible::Role MenuItemAccessible::role() const
{
    if (!m_action)
        return QAccessible::MenuItem;
    if (m_action->isSeparator())
        return QAccessible::Separator;
    return m_action->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
}

QAccessible::State MenuItemAccessible::state() const
{
    QAccessible::State s;
    QMenu *owner = menu();
    if (!m_action || !owner) {
        // Without an action or a menu the other flags have nothing to be read from, so they keep
        // their defaults.
        s.invalid = true;
        return s;
    }
    // A visible action still counts as invisible while its menu is closed.
    s.invisible = !owner->isVisible() || !m_action->isVisible();
    // Focus here means the menu's active item, as items are not widgets with a focus of their own.
    s.focused = owner->activeAction() == m_action;
    s.focusable = !m_action->isSeparator();
    s.hotTracked = owner->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, owner) != 0;
    s.disabled = m_action->isSeparator() || !m_action->isEnabled();
    s.checkable = m_action->isCheckable();
    s.checked = m_action->isChecked();
    s.hasPopup = m_action->menu() != nullptr;
    return s;
}

void *MenuItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast must come before the conversion to void *, since the caller turns the pointer
    // straight back into that interface type.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
}

QStringList MenuItemAccessible::actionNames() const
{
    if (!m_action || m_action->isSeparator())
        return {};
    // An item offers a single action: showing its submenu if it has one, else being pressed.
    // Separators offer none, so doAction() ignores them.
    return {m_action->menu() ? showMenuAction() : pressAction()};
}

void MenuItemAccessible::doAction(const QString &actionName)
{
    if (!m_action || !m_action->isEnabled() || !actionNames().contains(actionName))
        return;
    QMenu *owner = menu();
    if (m_action->menu() && owner)
        owner->setActiveAction(m_action); // opens the submenu
    else
        m_action->trigger();
}

QStringList MenuItemAccessible::keyBindingsForAction(const QString &actionName) const
{
    const QString keys = keyBinding();
    // An item without keys gives an empty list, not a list holding an empty string.
    return keys.isEmpty() || !actionNames().contains(actionName) ? QStringList() : QStringList{keys};
}
