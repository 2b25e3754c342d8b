#pragma once

#include <QByteArrayView>
#include <QString>

// A file written whole or not at all: the text goes to a temporary file
// beside the target ("NAME.saving-XXXXXX"), every write is checked (a full
// disk fails the save instead of cutting the file), and only a complete,
// synced file is renamed over the target. Until then, and after any failure,
// the old file stays as it was; a failed save removes its temporary file.
//
// A temporary file is locked (flock) for as long as its save runs, so a
// save killed midway leaves one that nobody holds: removeStale() removes
// exactly those, never the file of a save still running.
class AtomicFile final
{
public:
    // The target must not be a symbolic link (callers resolve it first).
    explicit AtomicFile(QString target);
    ~AtomicFile(); // cancels a save that was not committed
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    bool open();
    // Writes all of the data, or fails (and the save with it).
    bool write(QByteArrayView data);
    // Syncs the file to disk, puts it in place of the target and syncs the
    // folder, so that the new file is the one a power cut leaves.
    bool commit();
    void cancel();
    QString errorString() const { return m_error; }
    QString temporaryName() const { return m_temporary; }

    // Removes the temporary files that saves of the target left when they
    // were killed: "NAME.saving-XXXXXX" that no running save holds. Nothing
    // else is taken, however it is named: "NAME.MyCopy" may be the user's.
    static void removeStale(const QString &target);

private:
    bool fail(const QString &what, int error);
    bool syncFolder();

    QString m_target;
    QString m_temporary;
    QString m_error;
    int m_fd = -1;
    qint64 m_written = 0;
};
