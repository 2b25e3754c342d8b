#pragma once

#include <QAccessibleInterface>
#include <QPersistentModelIndex>
#include <QPointer>

class UniformListView;

// One row of a uniform list as assistive technology reads it: a list item
// named by the row's text (described by its AccessibleDescriptionRole, where
// the model gives one), selectable and focusable, selected and focused as
// the row is. It follows its row while rows before it come and go; it is no
// longer valid once its row is removed. Its action is the list's row action
// (UniformListView::setRowActionName), run once the call has returned.
class UniformListItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    UniformListItemAccessible(UniformListView *view, const QModelIndex &index);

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

    int row() const;
    bool belongsTo(const UniformListView *view) const;

private:
    QPointer<UniformListView> m_view;
    QPersistentModelIndex m_index;
};
