#pragma once

#include "storage/playlistread.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Turns the locations that another player's playlist names into entries, by
// the rules every such format shares: a path relative to the playlist's
// folder is made full, a file:// URL becomes its local path (decoded, "%20"
// a space), other addresses (http://…) stay as written; a name that is not
// UTF-8 is left out and counted, as the .odv reader does, and so is a
// location that is damaged (control characters, a file:// URL on another
// host, longer than any path) and a local playlist file, which is not
// followed. Each entry keeps the title the playlist gave it.
class EntryCollector final
{
public:
    explicit EntryCollector(QString folder) : m_folder(std::move(folder)) {}

    // A location as a line of M3U or PLS names it: a path ("\" between its
    // folders where the list was made on Windows), a file:// URL or an address.
    void addLine(QByteArrayView line, const QString &title = {});
    // A location as XSPF names it: a URI reference, percent-encoded.
    void addUri(QStringView uri, const QString &title = {});
    void addDamaged() { ++m_read.damaged; }
    qsizetype count() const { return m_read.paths.size(); }

    PlaylistRead take() { return std::move(m_read); }

private:
    void addFileUrl(QStringView url, const QString &title);
    void addPercentEncoded(QStringView text, const QString &title);
    // A local path or a Windows path, full or relative to the folder.
    void addLocal(const QString &path, const QString &title);
    void addEntry(const QString &path, const QString &title) { addEntry(QByteArrayView(path.toUtf8()), title); }
    void addEntry(QByteArrayView utf8, const QString &title);

    QString m_folder;
    PlaylistRead m_read;
    bool m_titled = false; // an entry had a title: every entry has one ("" for none)
};
