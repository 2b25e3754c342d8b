/*
 * Keeps the playlist's paths and makes each row's text on request from its number, separator and
 * title. The dropped flags and the playlist titles run parallel to the paths: each list is either
 * empty or holds one item per path, and append() and removeAt() keep them in step. Stream titles
 * are kept by address instead, so they outlive the entries. Views learn of changes through Qt's
 * begin and end calls, or through dataChanged when only texts change.
 */
#include "playlist/playlistmodel.h"

#include "common/webaddress.h"

int PlaylistModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant PlaylistModel::data(const QModelIndex &index, int role) const
{
    // This also turns away rows past the end and indexes of another model, so the row is in range
    // below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row());
    case Qt::ToolTipRole: {
        const QString title = this->title(index.row());
        return title.isEmpty() ? text(index.row()) : text(index.row()) + u'\n' + title;
    }
    case Qt::AccessibleDescriptionRole:
        return title(index.row());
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
    return entryText(row, m_paths.at(row), isDropped(row), m_streamTitles);
}

// Static, so that Texts::at() makes the same text from its own copies. Row 2 with "/m/MY SONG.MP3"
// gives "3. My song.mp3", or "3.My song.mp3" when dropped.
QString PlaylistModel::entryText(int row, const QString &path, bool dropped, const StreamTitles &streamTitles)
{
    return QString::number(row + 1) + (dropped ? droppedEntrySeparator : entrySeparator) +
        shownTitle(path, streamTitles);
}

QString PlaylistModel::shownTitle(const QString &path, const StreamTitles &streamTitles)
{
    if (!webaddress::isWebAddress(path))
        return FileTitle(path);
    const QString streamTitle = streamTitles.value(path);
    // Until the stream names itself: by its path's last part, as a file would be.
    return streamTitle.isEmpty() ? FileTitle(webaddress::title(path)) : streamTitle;
}

void PlaylistModel::setStreamTitle(const QString &address, const QString &title)
{
    // An unchanged title, or clearing one that was never set, ends here without scanning the list.
    if (m_streamTitles.value(address) == title)
        return;
    if (title.isEmpty())
        m_streamTitles.remove(address);
    else
        m_streamTitles.insert(address, title);
    // Compared as the stored bytes: a radio's titles change often, the list may be long.
    const QByteArray bytes = address.toUtf8();
    // The scan goes on after a match, as one address may stand in several rows.
    for (int row = 0; row < count(); ++row) {
        if (m_paths.utf8At(row) == bytes)
            emit dataChanged(index(row), index(row), {Qt::DisplayRole});
    }
}

PlaylistModel::Texts PlaylistModel::texts() const
{
    Texts t;
    t.m_paths = m_paths;
    if (m_droppedCount > 0)
        t.m_dropped = m_dropped;
    t.m_streamTitles = m_streamTitles;
    return t;
}

QString PlaylistModel::Texts::at(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return entryText(row, m_paths.at(row), !m_dropped.isEmpty() && m_dropped[row], m_streamTitles);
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

void PlaylistModel::append(const PathList &paths, Separator separator, const QStringList &titles)
{
    Q_ASSERT(titles.isEmpty() || titles.size() == paths.size());
    // Counted first because beginInsertRows() needs the exact last row: three paths, one of them
    // empty, added to 5 entries announce rows 5 to 6.
    qsizetype added = 0;
    for (qsizetype i = 0; i < paths.size(); ++i)
        added += paths.utf8At(i).isEmpty() ? 0 : 1;
    if (added == 0)
        return;
    beginInsertRows({}, count(), count() + int(added) - 1);
    const qsizetype before = m_paths.size();
    // Pads with "" up to the existing entries, so that new titles land on their own rows.
    if (!titles.isEmpty() || !m_titles.isEmpty())
        m_titles.resize(before);
    if (added == paths.size()) {
        m_paths.append(paths); // shares the list's bytes
        m_titles.append(titles);
    } else {
        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (paths.utf8At(i).isEmpty())
                continue;
            m_paths.appendUtf8(paths.utf8At(i));
            if (!titles.isEmpty())
                m_titles.append(titles[i]);
        }
    }
    if (!m_titles.isEmpty())
        m_titles.resize(m_paths.size());
    if (separator == Separator::Dropped || m_droppedCount > 0) {
        // The first resize gives existing entries false if no flags were kept yet, the second
        // flags the new ones: 2 normal entries and 1 dropped give false, false, true.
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
        // Emptied with the last dropped entry, as append() and texts() take a zero count to mean
        // that no flags are kept.
        if (m_droppedCount == 0)
            m_dropped.clear();
    }
    m_paths.removeAt(row);
    if (row < m_titles.size())
        m_titles.removeAt(row);
    endRemoveRows();
    // The numbers of the following rows changed.
    if (row < count())
        emit dataChanged(index(row), index(count() - 1), {Qt::DisplayRole, Qt::ToolTipRole});
}

void PlaylistModel::clear()
{
    if (isEmpty())
        return;
    beginResetModel();
    // m_streamTitles stays, so an address added again shows its last stream title at once.
    m_paths.clear();
    m_dropped.clear();
    m_droppedCount = 0;
    m_titles.clear();
    endResetModel();
}

void PlaylistModel::renumber()
{
    // With no dropped entry the texts already read ". ". Past this check the list has an entry, so
    // count() - 1 is a valid row.
    if (m_droppedCount == 0)
        return;
    m_dropped.clear();
    m_droppedCount = 0;
    emit dataChanged(index(0), index(count() - 1), {Qt::DisplayRole, Qt::ToolTipRole});
}
