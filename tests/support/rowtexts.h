#pragma once

#include <QAbstractItemModel>
#include <QStringList>

// What a list shows: the display text of each row, in order.
inline QStringList rowTexts(const QAbstractItemModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out.append(model.index(r, 0).data().toString());
    return out;
}
