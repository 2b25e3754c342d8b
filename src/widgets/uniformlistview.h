#pragma once

#include <QAbstractItemView>
#include <QAccessible>
#include <QPoint>

// A one-column list whose rows all have the height of the first row's hint,
// so every row's place is arithmetic: adding or removing rows costs the same
// at ten entries and at a million (a general list view lays every row out
// again). It looks and answers as a single-selection list view in list mode
// with uniform item sizes and no horizontal scroll bar does: rows as wide as
// the viewport (a longer text is cut at its edge), no grid, scrolling a row at
// a time, the same keys (Up, Down, Home, End, Page Up, Page Down; Left and
// Right stay), and assistive technology reads it as a list with an item per
// row (UniformListAccessible), each with the row action where one is named.
class UniformListView : public QAbstractItemView
{
    Q_OBJECT

public:
    explicit UniformListView(QWidget *parent = nullptr);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    void setModel(QAbstractItemModel *model) override;
    void doItemsLayout() override;

    // The action assistive technology offers on each row ("" for none, the
    // default): it makes the row the current and only selected one, then
    // reports rowActionTriggered().
    void setRowActionName(const QString &name) { m_rowActionName = name; }
    QString rowActionName() const { return m_rowActionName; }
    void triggerRowAction(int row);

signals:
    void rowActionTriggered(int row);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    int rowCount() const;
    int rowHeight() const;
    int topRow() const;
    // The row at a height in the viewport: may name no entry (< 0 or ≥ rowCount()).
    int rowAtY(int y) const;
    // The rows a page shows whole, at least one.
    int pageRows() const;
    // The part of the viewport that shows these rows (none of them shown: empty).
    QRect shownRows(int first, int last) const;
    void rowsRemovedFrom(int first);
    void tellAccessibility(QAccessible::Event event, int row);

    mutable int m_rowHeight = 0; // the first row's hint's; measured when first needed
    QMetaObject::Connection m_rowsRemoved;
    QPoint m_pointer{-1, -1}; // where the mouse is over the viewport, for the hovered row
    QString m_rowActionName;
};
