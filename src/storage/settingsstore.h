#pragma once

#include "storage/inifile.h"
#include "storage/pathlist.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The per-user settings store: string values addressed by section and key,
// in ~/.config/Ondavia/Ondavia.conf (or under $XDG_CONFIG_HOME), in the INI
// format QSettings wrote it in (see inifile.h for why QSettings is not used).
//
// What the file is, is checked when it is read and again before every save:
//  - a regular file (a symbolic link to one is followed): read; saved by
//    writing a whole new file beside it and renaming it into place, so a save
//    that fails (a full disk, a read-only folder) or is killed leaves the old
//    file whole. Another program's change to the file since it was read is
//    taken in, and this run's changes are put over it, as QSettings did.
//  - damaged (a line that is no setting, bytes that are not UTF-8 text …):
//    what can be read is read; checkAtStart() (or else the first save)
//    moves the file aside, never deleting it, as
//    "Ondavia.conf.damaged-DATE-TIME", and the next save writes a whole store.
//  - no regular file (a folder, a pipe, a device, a link that leads nowhere),
//    unreadable, or too large: never read nor written; every key reads its
//    default, and what this run writes is kept in memory only.
// Changes reach the file at sync() (the window's exit), at saveSoon() (in the
// background), or when the last store object on the file goes; a save writes
// nothing when nothing differs from the file. As with QSettings, the store objects of one process share
// what they read and write, and a change another program made to the file is
// taken in when a value is read.
class SettingsStore final
{
public:
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    QString read(QAnyStringView section, QAnyStringView key, const QString &fallback = {}) const;
    // A size or position in twips; a value that is not a finite number reads as the fallback.
    double readNumber(QAnyStringView section, QAnyStringView key, double fallback) const;
    void write(QAnyStringView section, QAnyStringView key, const QString &value);
    void writeNumber(QAnyStringView section, QAnyStringView key, double value);

    // A key's value as it is now (or that there is none), to be put back
    // exactly so by restore() after later writes.
    struct Kept
    {
        QString section;
        QString key;
        std::optional<ini::Value> value;
    };
    Kept keep(QAnyStringView section, QAnyStringView key) const;
    void restore(const Kept &kept);

    // The saved playlist: keys "0", "1", … up to the first missing or empty
    // one. The list shares the store's bytes, not its table of entries.
    PathList playlist() const;
    QStringList readPlaylist() const { return playlist().toStringList(); }
    // Replaces the saved playlist with these paths, one key per entry.
    void writePlaylist(const PathList &paths);
    void writePlaylist(const QStringList &paths) { writePlaylist(PathList::fromStringList(paths)); }
    void writePlaylist(std::initializer_list<QString> paths) { writePlaylist(QStringList(paths)); }

    // Writes pending changes to disk; false when they could not be written
    // (the reason is printed on stderr). A save in the background that runs
    // is awaited first.
    bool sync();
    // Writes pending changes to disk soon, in a thread of the store's own:
    // the caller does not wait for the disk, and changes asked to be saved
    // in a burst are saved together. A failure is printed on stderr, and
    // the changes stay pending for the next save.
    void saveSoon();
    // Why the last sync() failed; "" after one that succeeded.
    QString saveError() const;
    // False when the file is no store that can be read and written.
    bool isWritable() const;
    QString fileName() const;

    // For the start of the program: moves a damaged file aside, and returns
    // what the user is to be told about the file ("" when all is well), which
    // is also printed on stderr.
    QString checkAtStart();

    // The largest store read (a playlist of a million 76-byte paths is 84 MB).
    static constexpr qint64 maxFileSize = 512 * 1024 * 1024;

    struct Backend;

private:
    std::shared_ptr<Backend> m_backend;
};
