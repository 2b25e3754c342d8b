/*
 * Exposes a list view both as a list of children and as a one-column table, with child() as the
 * single source of items for both. Items are made on demand, registered with QAccessible and
 * remembered in m_items by row number; that map is a cache whose keys must match the rows.
 * modelChange() restores the match after rows come or go, and the destructor deletes what is left.
 * Selection is not stored here but read from and written to the view's selection model.
 */
#include "widgets/uniformlistaccessible.h"

#include "widgets/uniformlistitemaccessible.h"
#include "widgets/uniformlistview.h"

#include <QItemSelectionModel>

UniformListAccessible::UniformListAccessible(UniformListView *view)
    : QAccessibleWidget(view, QAccessible::List)
{
}

UniformListAccessible::~UniformListAccessible()
{
    // The items were registered by child(), so they are deleted by id here; otherwise they would
    // stay in QAccessible's registry after the list is gone.
    for (const QAccessible::Id id : std::as_const(m_items))
        QAccessible::deleteAccessibleInterface(id);
}

UniformListView *UniformListAccessible::view() const
{
    return static_cast<UniformListView *>(widget());
}

QAccessible::Role UniformListAccessible::role() const
{
    return QAccessible::List;
}

void *UniformListAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

int UniformListAccessible::childCount() const
{
    return rowCount();
}

QAccessibleInterface *UniformListAccessible::child(int index) const
{
    // This check also covers a view without a model: rowCount() is then 0, every index is refused,
    // and model() is not dereferenced below.
    if (index < 0 || index >= rowCount())
        return nullptr;
    // Asking twice for a row gives the same object, so a client can compare items and keep their
    // ids.
    if (const auto found = m_items.constFind(index); found != m_items.cend())
        return QAccessible::accessibleInterface(*found);
    const QModelIndex row = view()->model()->index(index, 0, view()->rootIndex());
    auto *item = new UniformListItemAccessible(view(), row);
    // Registering hands the item to QAccessible's cache and yields the id that m_items keeps; from
    // then on it is deleted through that id, not directly.
    m_items.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int UniformListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // The cast turns away null and foreign interfaces. An item of another list, or one whose row
    // is gone, also gives -1, so its row number is never taken for a row of this list.
    const auto *item = dynamic_cast<const UniformListItemAccessible *>(child);
    return item && item->belongsTo(view()) && item->isValid() ? item->row() : -1;
}

QAccessibleInterface *UniformListAccessible::childAt(int x, int y) const
{
    // Screen coordinates are mapped to the viewport, not the view, because indexAt() counts from
    // the viewport's corner.
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface *UniformListAccessible::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    return current.isValid() ? child(current.row()) : nullptr;
}

QAccessibleInterface *UniformListAccessible::caption() const
{
    return nullptr;
}

QAccessibleInterface *UniformListAccessible::summary() const
{
    return nullptr;
}

QAccessibleInterface *UniformListAccessible::cellAt(int row, int column) const
{
    return column == 0 ? child(row) : nullptr;
}

int UniformListAccessible::selectedCellCount() const
{
    // With a single column, cells and rows are counted alike.
    return selectedRowCount();
}

QList<QAccessibleInterface *> UniformListAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    for (const int row : selectedRows())
        cells.append(child(row));
    return cells;
}

QString UniformListAccessible::columnDescription(int) const
{
    return {};
}

QString UniformListAccessible::rowDescription(int) const
{
    return {};
}

int UniformListAccessible::columnCount() const
{
    return 1;
}

int UniformListAccessible::rowCount() const
{
    const QAbstractItemModel *model = view()->model();
    return model ? model->rowCount(view()->rootIndex()) : 0;
}

int UniformListAccessible::selectedColumnCount() const
{
    return 0;
}

int UniformListAccessible::selectedRowCount() const
{
    return int(selectedRows().size());
}

QList<int> UniformListAccessible::selectedColumns() const
{
    return {};
}

QList<int> UniformListAccessible::selectedRows() const
{
    QList<int> rows;
    if (const QItemSelectionModel *selection = view()->selectionModel()) {
        // Qt counts a row here only when all its columns are selected.
        for (const QModelIndex &index : selection->selectedRows())
            rows.append(index.row());
    }
    return rows;
}

bool UniformListAccessible::isColumnSelected(int) const
{
    return false;
}

bool UniformListAccessible::isRowSelected(int row) const
{
    const QItemSelectionModel *selection = view()->selectionModel();
    // The root index is passed so that the row is looked up among the rows the view shows.
    return selection && selection->isRowSelected(row, view()->rootIndex());
}

// Selecting a row is what a click on it does in a single-selection list:
// it becomes the current row, the only one selected.
bool UniformListAccessible::selectRow(int row)
{
    QItemSelectionModel *selection = view()->selectionModel();
    if (!selection || row < 0 || row >= rowCount())
        return false;
    // Setting the current index with ClearAndSelect moves the focus and the selection in one step,
    // so the two cannot end up on different rows.
    selection->setCurrentIndex(view()->model()->index(row, 0, view()->rootIndex()),
                               QItemSelectionModel::ClearAndSelect);
    return true;
}

bool UniformListAccessible::selectColumn(int)
{
    return false;
}

bool UniformListAccessible::unselectRow(int row)
{
    QItemSelectionModel *selection = view()->selectionModel();
    // A row that is not selected is refused, so true means that this call took a selection away.
    if (!selection || !isRowSelected(row))
        return false;
    // Only the selection is dropped; the current row stays where it is.
    selection->select(view()->model()->index(row, 0, view()->rootIndex()), QItemSelectionModel::Deselect);
    return true;
}

bool UniformListAccessible::unselectColumn(int)
{
    return false;
}

// The items follow their rows by themselves; here they are filed again under
// their rows, and those whose rows are gone are deleted.
void UniformListAccessible::modelChange(QAccessibleTableModelChangeEvent *)
{
    // The new map is built apart from the old one, as filing in place could overwrite an entry not
    // yet visited. With items for rows 0, 1 and 2 and row 1 removed, the item for row 1 is invalid
    // and deleted, and the one for row 2 now reports row 1 and is filed there.
    QHash<int, QAccessible::Id> kept;
    for (const QAccessible::Id id : std::as_const(m_items)) {
        const auto *item = static_cast<UniformListItemAccessible *>(QAccessible::accessibleInterface(id));
        if (item && item->isValid())
            kept.insert(item->row(), id);
        else
            QAccessible::deleteAccessibleInterface(id);
    }
    m_items.swap(kept);
}
