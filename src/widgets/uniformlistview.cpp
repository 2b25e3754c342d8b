#include "widgets/uniformlistview.h"

#include "widgets/accessiblefactory.h"
#include "widgets/elidedtextdelegate.h"

#include <QHoverEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>
#include <optional>

namespace {

// The list's scroll bar, drawn again after a change of its range only where
// the change shows: a long list that loses or gains an entry keeps its
// slider's place and length to the pixel, and draws nothing new.
class RowScrollBar final : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        m_drawn = look();
        QScrollBar::paintEvent(event);
    }
    void sliderChange(SliderChange change) override
    {
        if (change == SliderRangeChange && m_drawn == look())
            return; // QAbstractSlider would repaint all of it
        QScrollBar::sliderChange(change);
    }

private:
    // What the style's drawing depends on besides the palette and the pointer.
    struct Look
    {
        QRect slider;
        bool atMinimum, atMaximum;
        bool operator==(const Look &) const = default;
    };
    Look look() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() == minimum(), value() == maximum()};
    }

    std::optional<Look> m_drawn; // none before the first drawing
};

// Rounds towards minus infinity, so a height above the viewport names the row
// above the top one.
int floorDiv(int a, int b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

} // namespace

UniformListView::UniformListView(QWidget *parent)
    : QAbstractItemView(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // rows are as wide as the viewport
    setVerticalScrollBar(new RowScrollBar(Qt::Vertical, this));
    setItemDelegate(new ElidedTextDelegate(this));
    accessiblefactory::install();
}

void UniformListView::setModel(QAbstractItemModel *model)
{
    disconnect(m_rowsRemoved);
    QAbstractItemView::setModel(model);
    if (model)
        m_rowsRemoved =
            connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent, int first) {
                if (parent == rootIndex())
                    rowsRemovedFrom(first);
            });
}

// Laid out at once, not on the next pass of the event loop: the scroll range
// and the rows from the first removed one down are drawn in the same drawing
// as the selection that follows the removal. The rows above stay, unless the
// first row, whose height all rows take, went.
void UniformListView::rowsRemovedFrom(int first)
{
    const int height = rowHeight();
    if (first == 0)
        m_rowHeight = 0;
    updateGeometries();
    if (rowHeight() != height)
        viewport()->update();
    else
        viewport()->update(shownRows(first, std::max(first, rowCount())));
}

void UniformListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    scheduleDelayedItemsLayout();
}

// A range of rows repaints only where it is shown (the general view repaints
// the whole viewport), so renumbering the rows below a removed one costs
// the rows shown below it.
void UniformListView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    if (topLeft == bottomRight || topLeft.parent() != rootIndex() || bottomRight.parent() != rootIndex()) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    viewport()->update(shownRows(topLeft.row(), bottomRight.row()));
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent changed(this, QAccessibleTableModelChangeEvent::DataChanged);
        changed.setFirstRow(topLeft.row());
        changed.setFirstColumn(topLeft.column());
        changed.setLastRow(bottomRight.row());
        changed.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&changed);
    }
}

void UniformListView::doItemsLayout()
{
    m_rowHeight = 0; // the first row, the font or the style may have changed
    QAbstractItemView::doItemsLayout();
}

int UniformListView::rowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int UniformListView::rowHeight() const
{
    if (m_rowHeight <= 0 && rowCount() > 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QModelIndex first = model()->index(0, 0, rootIndex());
        m_rowHeight = itemDelegateForIndex(first)->sizeHint(option, first).height();
    }
    return std::max(1, m_rowHeight);
}

int UniformListView::topRow() const
{
    return verticalScrollBar()->value();
}

int UniformListView::rowAtY(int y) const
{
    return topRow() + floorDiv(y, rowHeight());
}

int UniformListView::pageRows() const
{
    return std::max(1, viewport()->height() / rowHeight());
}

QRect UniformListView::shownRows(int first, int last) const
{
    // The last row shown may be cut at the bottom.
    first = std::max(first, topRow());
    last = std::min(last, topRow() + viewport()->height() / rowHeight());
    if (first > last)
        return {};
    const int top = (first - topRow()) * rowHeight();
    return {0, top, viewport()->width(), (last - first + 1) * rowHeight()};
}

QRect UniformListView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0)
        return {};
    const qint64 y = qint64(index.row() - topRow()) * rowHeight();
    const int top = int(std::clamp<qint64>(y, -(1 << 30), 1 << 30));
    return {0, top, viewport()->width(), rowHeight()};
}

QModelIndex UniformListView::indexAt(const QPoint &point) const
{
    const int row = rowAtY(point.y());
    if (row < 0 || row >= rowCount())
        return {};
    const QModelIndex index = model()->index(row, 0, rootIndex());
    return visualRect(index).contains(point) ? index : QModelIndex();
}

void UniformListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    executeDelayedItemsLayout(); // the scroll range must know every row
    if (!visualRect(index).isValid())
        return;
    const int row = index.row();
    const int page = pageRows();
    int top = topRow();
    if (hint == EnsureVisible)
        top = row < top ? row : row >= top + page ? row - page + 1 : top;
    else if (hint == PositionAtTop)
        top = row;
    else if (hint == PositionAtBottom)
        top = row - page + 1;
    else
        top = row - page / 2;
    verticalScrollBar()->setValue(top);
}

// A page key goes to the farthest row that a page shows whole together with
// the current one; where a page holds no whole row, to the next row.
QModelIndex UniformListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    executeDelayedItemsLayout();
    const int last = rowCount() - 1;
    if (last < 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model()->index(0, 0, rootIndex());
    const int row = current.row();
    const int pageStep = rowHeight() >= viewport()->height() ? 1 : viewport()->height() / rowHeight() - 1;
    int to = row;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        to = row - 1;
        break;
    case MoveDown:
    case MoveNext:
        to = row + 1;
        break;
    case MovePageUp:
        to = row - pageStep;
        break;
    case MovePageDown:
        to = row + pageStep;
        break;
    case MoveHome:
        to = 0;
        break;
    case MoveEnd:
        to = last;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    return model()->index(std::clamp(to, 0, last), 0, rootIndex());
}

int UniformListView::horizontalOffset() const
{
    return 0;
}

int UniformListView::verticalOffset() const
{
    return int(std::min<qint64>(qint64(topRow()) * rowHeight(), 1 << 30));
}

bool UniformListView::isIndexHidden(const QModelIndex &) const
{
    return false;
}

void UniformListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel())
        return;
    const int first = std::max(0, rowAtY(rect.top()));
    const int last = std::min(rowCount() - 1, rowAtY(rect.bottom()));
    const bool across = rect.right() >= 0 && rect.left() < viewport()->width();
    QItemSelection selection;
    if (across && first <= last)
        selection.select(model()->index(first, 0, rootIndex()), model()->index(last, 0, rootIndex()));
    selectionModel()->select(selection, command);
}

QRegion UniformListView::visualRegionForSelection(const QItemSelection &selection) const
{
    // Only the shown rows count, so a selection of a million rows costs a page.
    const int shownFirst = topRow();
    const int shownLast = topRow() + pageRows();
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.parent() != rootIndex() || range.left() > 0)
            continue;
        const int first = std::max(range.top(), shownFirst);
        const int last = std::min(range.bottom(), shownLast);
        if (first <= last)
            region += visualRect(model()->index(first, 0, rootIndex()))
                          .united(visualRect(model()->index(last, 0, rootIndex())));
    }
    return region;
}

// The vertical scroll bar of a list view in list mode: a row a step, the
// range ending where the last row is shown whole at the bottom.
void UniformListView::updateGeometries()
{
    const int rows = rowCount();
    if (geometry().isEmpty() || rows <= 0) {
        verticalScrollBar()->setRange(0, 0);
    } else {
        const bool taller = qint64(rows) * rowHeight() > viewport()->height();
        const int page = taller ? viewport()->height() / rowHeight() : rows + 1;
        verticalScrollBar()->setSingleStep(1);
        verticalScrollBar()->setPageStep(page);
        verticalScrollBar()->setRange(0, std::max(0, rows - page));
    }
    QAbstractItemView::updateGeometries();
}

void UniformListView::scrollContentsBy(int dx, int dy)
{
    // The vertical scroll bar counts rows.
    const qint64 pixels = qint64(dy) * rowHeight();
    QAbstractItemView::scrollContentsBy(dx, int(std::clamp<qint64>(pixels, -(1 << 30), 1 << 30)));
}

void UniformListView::paintEvent(QPaintEvent *event)
{
    const int rows = rowCount();
    if (rows <= 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State base = option.state;
    const bool focus = hasFocus() || viewport()->hasFocus();
    const QModelIndex current = currentIndex();
    const QModelIndex hover = m_pointer.x() >= 0 ? indexAt(m_pointer) : QModelIndex();
    const QItemSelectionModel *selection = selectionModel();
    QPainter painter(viewport());
    const int first = std::max(0, rowAtY(event->rect().top()));
    const int last = std::min(rows - 1, rowAtY(event->rect().bottom()));
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = visualRect(index);
        option.state = base;
        option.state.setFlag(QStyle::State_Selected, selection && selection->isSelected(index));
        if (base & QStyle::State_Enabled) {
            const bool enabled = index.flags() & Qt::ItemIsEnabled;
            option.state.setFlag(QStyle::State_Enabled, enabled);
            option.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
        }
        option.state.setFlag(QStyle::State_HasFocus, focus && index == current);
        option.state.setFlag(QStyle::State_MouseOver, index == hover);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

bool UniformListView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        m_pointer = static_cast<QHoverEvent *>(event)->position().toPoint();
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        m_pointer = QPoint(-1, -1);
        break;
    default:
        break;
    }
    return QAbstractItemView::viewportEvent(event);
}

void UniformListView::tellAccessibility(QAccessible::Event event, int row)
{
    if (!QAccessible::isActive() || row < 0)
        return;
    QAccessibleEvent told(this, event);
    told.setChild(row);
    QAccessible::updateAccessibility(&told);
}

void UniformListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid() && hasFocus())
        tellAccessibility(QAccessible::Focus, current.row());
}

void UniformListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (!selected.isEmpty())
        tellAccessibility(QAccessible::SelectionAdd, selected.first().top());
    if (!deselected.isEmpty())
        tellAccessibility(QAccessible::SelectionRemove, deselected.first().top());
    QAbstractItemView::selectionChanged(selected, deselected);
}

// The focus goes to the current entry; where there was none, the first
// entry became current and said so already.
void UniformListView::focusInEvent(QFocusEvent *event)
{
    const bool hadCurrent = currentIndex().isValid();
    QAbstractItemView::focusInEvent(event);
    if (hadCurrent)
        tellAccessibility(QAccessible::Focus, currentIndex().row());
}

void UniformListView::triggerRowAction(int row)
{
    if (!model() || !selectionModel() || row < 0 || row >= rowCount())
        return;
    selectionModel()->setCurrentIndex(model()->index(row, 0, rootIndex()), QItemSelectionModel::ClearAndSelect);
    emit rowActionTriggered(row);
}
