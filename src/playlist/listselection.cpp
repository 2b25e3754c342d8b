#include "playlist/listselection.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>

namespace listselection {

int selected(const QItemSelectionModel &selection)
{
    // Qt makes a row current when the list gets the focus, without selecting
    // it: only a current row that is also selected, as the user sees it, counts.
    const QModelIndex current = selection.currentIndex();
    return current.isValid() && selection.isSelected(current) ? current.row() : -1;
}

void select(QItemSelectionModel &selection, int row)
{
    const QAbstractItemModel *model = selection.model();
    if (model && row >= 0 && row < model->rowCount())
        selection.setCurrentIndex(model->index(row, 0), QItemSelectionModel::ClearAndSelect);
    else
        selection.clear();
}

} // namespace listselection
