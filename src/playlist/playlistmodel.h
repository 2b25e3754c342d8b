#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QStringList>

#include "playlist/filetitle.h"
#include "storage/pathlist.h"

// The playlist: a row per entry holding its full path and its text, the
// number, a separator and the title of the path ("3. My song.mp3"). A web
// address is titled by what its stream last called itself
// (setStreamTitle()), else by the last part of its path. Numbers
// always equal the row + 1; entries added by dropping files use the short
// separator "." until renumber() rewrites every text with ". ". Texts are
// made when asked for, and the paths are kept as one PathList (the bytes of
// the file they were read from, shared), so a large list costs little more
// than its paths' bytes. An entry read from another player's playlist may
// carry the title that list gave it: the entry's tooltip shows it under the
// entry's text, and assistive technology reads it as the entry's description.
class PlaylistModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { PathRole = Qt::UserRole + 1 };
    enum class Separator { Normal, Dropped };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    // The view asks for every row's index as it lays the list out.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override
    {
        return row >= 0 && row < count() && column == 0 && !parent.isValid() ? createIndex(row, 0) : QModelIndex();
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int count() const { return int(m_paths.size()); }
    bool isEmpty() const { return m_paths.isEmpty(); }
    QString path(int row) const;
    QString text(int row) const;

    using StreamTitles = QHash<QString, QString>; // by web address
    // The entries' texts as they read now, each made when asked for: a copy
    // that shares the model's paths (no text is made to take it) and reads
    // the same whatever the model does afterwards.
    class Texts final
    {
    public:
        int count() const { return int(m_paths.size()); }
        QString at(int row) const;

    private:
        friend class PlaylistModel;
        PathList m_paths;
        QList<bool> m_dropped; // empty when no entry was dropped
        StreamTitles m_streamTitles;
    };
    Texts texts() const;
    QStringList paths() const { return m_paths.toStringList(); }
    // The title a playlist gave the entry, or "".
    QString title(int row) const { return row >= 0 && row < m_titles.size() ? m_titles[row] : QString(); }
    // Empty while no entry has a title, else one per entry.
    const QStringList &titles() const { return m_titles; }
    // Every path, as the model holds them (a copy shares them).
    const PathList &pathList() const { return m_paths; }

    void append(const QString &path, Separator separator = Separator::Normal);
    void append(const QStringList &paths, Separator separator = Separator::Normal);
    // titles: empty, or one per path ("" for none).
    void append(const PathList &paths, Separator separator = Separator::Normal, const QStringList &titles = {});
    void removeAt(int row);
    void clear();
    // Rewrites every entry's text with the separator ". ".
    void renumber();
    // Titles every entry of this web address so from now on; "" goes back
    // to the address's own title. Kept while the program runs, never saved.
    void setStreamTitle(const QString &address, const QString &title);

private:
    bool isDropped(int row) const { return m_droppedCount > 0 && m_dropped[row]; }
    // What an entry is listed as: its number, a separator and its title.
    static QString entryText(int row, const QString &path, bool dropped, const StreamTitles &streamTitles);
    // What the entry of this path is listed as, after its number.
    static QString shownTitle(const QString &path, const StreamTitles &streamTitles);

    PathList m_paths;
    // Whether each entry was dropped; kept only while one is.
    QList<bool> m_dropped;
    qsizetype m_droppedCount = 0;
    // Each entry's title; kept only while one has a title.
    QStringList m_titles;
    StreamTitles m_streamTitles;
};
