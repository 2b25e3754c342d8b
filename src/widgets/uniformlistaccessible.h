#pragma once

#include <QAccessibleWidget>
#include <QHash>

class UniformListView;

// A uniform list as assistive technology reads it: a list (and a table of one
// column, which is how the selection is read) with a list item per row. The
// items are made when first asked for and kept, each following its row as
// rows come and go; an item whose row was removed is deleted.
class UniformListAccessible final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit UniformListAccessible(UniformListView *view);
    ~UniformListAccessible() override;

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface *caption() const override;
    QAccessibleInterface *summary() const override;
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    UniformListView *view() const;

    mutable QHash<int, QAccessible::Id> m_items; // by row
};
