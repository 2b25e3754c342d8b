/*
 * Stands for one row of a list view, holding just the view and the row's index and asking them for
 * text, place and state on each call. Either can go while a client still holds the item, so the
 * methods that use them check first and give an empty answer, or a state marked invalid. The list
 * makes and deletes these items; an action leads back to the view's triggerRowAction().
 */
#include "widgets/uniformlistitemaccessible.h"

#include "widgets/uniformlistview.h"

#include <QAccessible>
#include <QItemSelectionModel>
#include <QWindow>

UniformListItemAccessible::UniformListItemAccessible(UniformListView *view, const QModelIndex &index)
    : m_view(view)
    , m_index(index)
{
}

bool UniformListItemAccessible::isValid() const
{
    return m_view && m_index.isValid();
}

QObject *UniformListItemAccessible::object() const
{
    // A row has no QObject of its own; clients reach it through the list, which parent() returns.
    return nullptr;
}

QWindow *UniformListItemAccessible::window() const
{
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface *UniformListItemAccessible::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
}

QAccessibleInterface *UniformListItemAccessible::child(int) const
{
    return nullptr;
}

int UniformListItemAccessible::childCount() const
{
    return 0;
}

int UniformListItemAccessible::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}

QAccessibleInterface *UniformListItemAccessible::childAt(int, int) const
{
    return nullptr;
}

QString UniformListItemAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name:
        return m_index.data(Qt::DisplayRole).toString();
    case QAccessible::Description:
        return m_index.data(Qt::AccessibleDescriptionRole).toString();
    default:
        return {};
    }
}

void UniformListItemAccessible::setText(QAccessible::Text, const QString &)
{
}

QRect UniformListItemAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect shown = m_view->visualRect(m_index);
    // visualRect() is in viewport coordinates, so the corner is mapped from the viewport to the
    // screen; the size needs no change.
    return {m_view->viewport()->mapToGlobal(shown.topLeft()), shown.size()};
}

QAccessible::Role UniformListItemAccessible::role() const
{
    return QAccessible::ListItem;
}

QAccessible::State UniformListItemAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const QRect shownArea(m_view->viewport()->mapToGlobal(QPoint(0, 0)), m_view->viewport()->size());
    // Both rectangles are in screen coordinates. In a viewport 100 pixels high, a row 20 high
    // starting at 90 still overlaps and counts as visible, while one starting at 100 is invisible
    // and off screen.
    state.invisible = !shownArea.intersects(rect());
    state.offscreen = state.invisible;
    const QItemSelectionModel *selection = m_view->selectionModel();
    state.selected = selection && selection->isSelected(m_index);
    // Current and selected are separate in the selection model: after a deselect a row can be
    // focused without being selected. This does not ask whether the list itself has the keyboard
    // focus.
    state.focused = selection && selection->currentIndex() == m_index;
    state.selectable = state.focusable = (m_index.flags() & Qt::ItemIsSelectable) != 0;
    return state;
}

int UniformListItemAccessible::row() const
{
    return m_index.row();
}

bool UniformListItemAccessible::belongsTo(const UniformListView *view) const
{
    return m_view == view;
}

void *UniformListItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
}

QStringList UniformListItemAccessible::actionNames() const
{
    // An empty name on the view means its rows offer no action.
    if (!isValid() || m_view->rowActionName().isEmpty())
        return {};
    return {m_view->rowActionName()};
}

void UniformListItemAccessible::doAction(const QString &actionName)
{
    // An item that is no longer valid offers no names, so this one test also keeps a vanished view
    // or row from going further.
    if (!actionNames().contains(actionName))
        return;
    // The action may start something long (a file opening): not inside the call.
    QMetaObject::invokeMethod(
        m_view,
        [view = m_view, index = m_index] {
            // Both are tested again because the view or the row may have gone between the request
            // and this queued call. The lambda holds its own copies, so it does not depend on the
            // item still existing.
            if (view && index.isValid())
                view->triggerRowAction(index.row());
        },
        Qt::QueuedConnection);
}

QStringList UniformListItemAccessible::keyBindingsForAction(const QString &) const
{
    return {};
}
