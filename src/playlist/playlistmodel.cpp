/*
 * Implements a list model whose rows are computed from a path list on demand: data() goes to
 * text() or path(), and text() derives number, separator and title from the row. The append()
 * overloads funnel into the PathList one, the one place that adds rows. m_dropped runs parallel to
 * m_paths but is filled only while m_droppedCount is above zero, so a change to one of the three
 * has to keep the others in step.
 */
#include "playlist/playlistmodel.h"

int PlaylistModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so a valid parent gets 0 rows.
    return parent.isValid() ? 0 : count();
}

QVariant PlaylistModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row());
    case PathRole:
        return path(index.row());
    default:
        return {};
    }
}

QString PlaylistModel::path(int row) const
{
    return row >= 0 && row < count() ? m_paths.at(row) : QString();
}

QString PlaylistModel::text(int row) const
{
    if (row < 0 || row >= count())
        return {};
    const QLatin1StringView sep = isDropped(row) ? droppedEntrySeparator : entrySeparator;
    return QString::number(row + 1) + sep + FileTitle(m_paths.at(row));
}

void PlaylistModel::append(const QString &path, Separator separator)
{
    append(QStringList{path}, separator);
}

void PlaylistModel::append(const QStringList &paths, Separator separator)
{
    // An entry always has a path: empty ones are left out.
    PathList list;
    list.reserve(paths.size());
    for (const QString &path : paths) {
        if (!path.isEmpty())
            list.append(path);
    }
    append(list, separator);
}

void PlaylistModel::append(const PathList &paths, Separator separator)
{
    qsizetype added = 0;
    for (qsizetype i = 0; i < paths.size(); ++i)
        added += paths.utf8At(i).isEmpty() ? 0 : 1;
    if (added == 0)
        return;
    // The range is inclusive and uses the count before the insertion: 3 entries and 2 added give
    // rows 3 to 4.
    beginInsertRows({}, count(), count() + int(added) - 1);
    if (added == paths.size()) {
        m_paths.append(paths); // shares the list's bytes
    } else {
        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (!paths.utf8At(i).isEmpty())
                m_paths.appendUtf8(paths.utf8At(i));
        }
    }
    if (separator == Separator::Dropped || m_droppedCount > 0) {
        // m_paths has already grown here. With 3 normal entries and 2 dropped ones, the first
        // resize gives 3 times false and the second adds 2 times true; if the flags were already
        // kept, the first changes nothing.
        m_dropped.resize(m_paths.size() - added, false);
        m_dropped.resize(m_paths.size(), separator == Separator::Dropped);
        if (separator == Separator::Dropped)
            m_droppedCount += added;
    }
    endInsertRows();
}

void PlaylistModel::removeAt(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows({}, row, row);
    if (m_droppedCount > 0) {
        if (m_dropped[row])
            --m_droppedCount;
        m_dropped.removeAt(row);
        if (m_droppedCount == 0)
            m_dropped.clear();
    }
    m_paths.removeAt(row);
    endRemoveRows();
    // The numbers of the following rows changed.
    if (row < count())
        emit dataChanged(index(row), index(count() - 1), {Qt::DisplayRole});
}

void PlaylistModel::clear()
{
    if (isEmpty())
        return;
    beginResetModel();
    m_paths.clear();
    m_dropped.clear();
    m_droppedCount = 0;
    endResetModel();
}

void PlaylistModel::renumber()
{
    if (m_droppedCount == 0)
        return;
    m_dropped.clear();
    m_droppedCount = 0;
    emit dataChanged(index(0), index(count() - 1), {Qt::DisplayRole});
}
