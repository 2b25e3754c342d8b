#pragma once

#include "storage/commitqueue.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// Where files were left: the position of each of the last kMaxFiles files,
// known by path, size and modification time, so a file that changed on disk
// reads as never left. The positions live in a small file of their own,
// "positions" under $XDG_STATE_HOME/Ondavia/ (~/.local/state/Ondavia/), read
// once when the store is made; every change writes the whole file anew in
// the background (CommitQueue::save: never on the window's thread, and a
// write that is killed leaves the old file whole).
//
// The file: a first line "# Ondavia positions 1", then one line a file,
// the one left longest ago first: SECONDS TAB SIZE TAB MTIME-MS TAB PATH,
// the path's bytes percent-encoded (so a name holding a tab or a line break
// stays one line). Lines that do not read so are left out.
class ResumeStore final : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxFiles = 1000;
    // A larger file is no store of this program's: it is left unread.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

    explicit ResumeStore(const QString &fileName = defaultFileName(), QObject *parent = nullptr);
    ~ResumeStore() override; // waits for the writes

    static QString defaultFileName();
    QString fileName() const { return m_fileName; }

    // Where path was left, if it was and the file is the same as then.
    std::optional<double> position(const QString &path) const;
    // path was left at seconds: kept as the newest (the oldest beyond
    // kMaxFiles go). A file that cannot be looked at is not kept.
    void keep(const QString &path, double seconds);
    void forget(const QString &path);
    // Blocks until every write has ended.
    void waitForWrites() { m_writes.waitForAll(); }

signals:
    void writeFailed(const QString &reason);

private:
    struct Entry
    {
        QString path;
        qint64 size = 0;
        qint64 modifiedMs = 0;
        double seconds = 0;
    };

    void read();
    void save();
    qsizetype indexOf(const QString &path) const;

    QString m_fileName;
    QList<Entry> m_entries; // the one left longest ago first
    CommitQueue m_writes;
};
