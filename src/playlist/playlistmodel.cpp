#include "playlist/playlistmodel.h"

int PlaylistModel::rowCount(const QModelIndex &parent) const
{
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
    return row >= 0 && row < count() ? m_entries[row].path : QString();
}

QString PlaylistModel::text(int row) const
{
    if (row < 0 || row >= count())
        return {};
    const Entry &e = m_entries[row];
    const QLatin1StringView sep = e.separator == Separator::Dropped ? droppedEntrySeparator : entrySeparator;
    return QString::number(row + 1) + sep + FileTitle(e.path);
}

QStringList PlaylistModel::paths() const
{
    QStringList out;
    out.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        out.append(e.path);
    return out;
}

void PlaylistModel::append(const QString &path, Separator separator)
{
    append(QStringList{path}, separator);
}

void PlaylistModel::append(const QStringList &paths, Separator separator)
{
    // An entry always has a path: empty ones are left out.
    const qsizetype added = paths.size() - paths.count(QString());
    if (added == 0)
        return;
    beginInsertRows({}, count(), count() + int(added) - 1);
    m_entries.reserve(m_entries.size() + added);
    for (const QString &path : paths) {
        if (!path.isEmpty())
            m_entries.append({path, separator});
    }
    if (separator == Separator::Dropped)
        m_droppedCount += added;
    endInsertRows();
}

void PlaylistModel::removeAt(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows({}, row, row);
    if (m_entries[row].separator == Separator::Dropped)
        --m_droppedCount;
    m_entries.removeAt(row);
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
    m_entries.clear();
    m_droppedCount = 0;
    endResetModel();
}

void PlaylistModel::renumber()
{
    if (m_droppedCount == 0)
        return;
    for (Entry &e : m_entries)
        e.separator = Separator::Normal;
    m_droppedCount = 0;
    emit dataChanged(index(0), index(count() - 1), {Qt::DisplayRole});
}
