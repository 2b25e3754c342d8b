#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CommitQueue;
struct LeftOut;
class MediaEngine;
class PlaylistModel;
class QAbstractItemView;
class QWidget;

// The actions that edit the playlist: Open file (which plays the file at
// once), Add file, Remove, files dropped on the list, Load and Save playlist,
// and loadPlaylist, which reads a playlist file in place of the entries or
// after them (.odv files and other players' playlists; Save playlist writes
// M3U8 under a name ending in .m3u8 or .m3u). The list view's current row is
// the selection. A playlist file
// that cannot be read or written is told in a message box naming the file and
// the reason; the playlist then stays as it was. A save is synced to disk and
// put in place in the background (the window does not wait for the disk);
// reading a playlist, and the end of the editor, wait for it.
class PlaylistEditor final : public QObject
{
    Q_OBJECT

public:
    // A file dialog: parent, filter list and title give the chosen path, or "".
    using FileDialog = std::function<QString(QWidget *parent, const QString &filter, const QString &title)>;

    PlaylistEditor(MediaEngine &engine, PlaylistModel &playlist, QAbstractItemView &list, QWidget &window,
                   QObject *parent = nullptr);
    ~PlaylistEditor() override;

    // The filter list of Open file and Add file, set once at start.
    void setFileFilter(const QString &filter) { m_fileFilter = filter; }
    const QString &fileFilter() const { return m_fileFilter; }
    // Replaces the real dialogs, so tests can answer for the user.
    void setDialogs(FileDialog open, FileDialog save);

    void openFile();
    // Add file as the list's button runs it; the menu item's version is
    // followed by addFinished().
    void addFile();
    void addFileFromMenu();
    void remove();
    void drop(const QStringList &paths);
    // Dropped files left out for their names; told after the drop has returned.
    void tellRefusedNames(const QStringList &names);
    // Load playlist, and Open or Add file on a playlist: the file is read on
    // another thread while the window keeps drawing; the call returns once
    // the list holds it (or the failure is told).
    void loadPlaylist(const QString &path, bool append);
    // The start's playlist file: read as loadPlaylist reads it, with a failure
    // told once the event loop runs, when the window is on screen. False when
    // it could not be read.
    bool loadAtStart(const QString &path);
    void loadList();
    void saveList();
    // Blocks until the saves made so far are on disk in place (or have failed).
    void waitForSaves();

    // Files handed to the window from outside it (another start of the
    // program, the media controls' OpenUri), opened as Open file opens its
    // file: one playlist file (.odv, .m3u, .pls … in any letter case) is read
    // in place of the entries; otherwise the files are appended in order, a
    // playlist's entries where it stands, and the first entry added plays. A playlist
    // that cannot be read is left out and told in a message once the event
    // loop runs; the return is "" or that playlist and the reason, one line each.
    QString openFiles(const QStringList &paths);

signals:
    // Open file appended a media file's entry; the file is opened right after.
    void openAppended();
    // Open file has opened the media file at path.
    void fileOpened(const QString &path);
    // The menu's Add file has finished, whatever it added.
    void addFinished();
    // Load playlist has run, also when the dialog was cancelled.
    void playlistReplacedFromMenu();

private:
    // How a playlist file is read: here and now, or on another thread while
    // the window keeps drawing and answering all but the user's input.
    enum class Reading { Here, WhileAnswering };

    int selectedIndex() const;
    // Selects the entry, or nothing when the index names no entry.
    void select(int row);
    // Reads the file with the wait pointer shown and selects entry 0; returns
    // "" or the reason the file could not be read.
    QString read(const QString &path, bool append, Reading reading = Reading::Here);
    // Reads the file into the list and tells the lines left out for their names.
    QString readInto(const QString &path, bool append, Reading reading = Reading::Here);
    // Tells the user that the playlist file could not be read, and why.
    void tellUnreadable(const QString &path, const QString &reason);
    void tellUnreadableLater(const QString &path, const QString &reason);
    // Tells (later, and on standard error at once) what the file names but
    // the list did not take, and why; nothing when it took everything.
    void tellLeftOut(const QString &path, const LeftOut &leftOut);
    static QString unsavedText(const QString &path, const QString &reason);
    void tellUnsaved(const QString &path, const QString &reason);
    bool confirmReplace(const QString &path);

    MediaEngine &m_engine;
    PlaylistModel &m_playlist;
    QAbstractItemView &m_list;
    QWidget &m_window;
    QString m_fileFilter;
    FileDialog m_open;
    FileDialog m_save;
    CommitQueue *m_saves;
};
