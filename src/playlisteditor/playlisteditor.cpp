#include "playlisteditor/playlisteditor.h"

#include "common/filenametext.h"
#include "common/playingcaption.h"
#include "engine/mediaengine.h"
#include "playlisteditor/filedialogs.h"
#include "playlist/filetitle.h"
#include "playlist/listselection.h"
#include "playlist/playlistio.h"
#include "playlist/playlistmodel.h"
#include "playlisteditor/waitcursor.h"
#include "storage/commitqueue.h"
#include "storage/playlistfile.h"
#include "storage/playlistformat.h"

#include <QAbstractItemView>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

QString filterPair(const QString &description, const QString &pattern)
{
    return description + QChar(0) + pattern + QChar(0);
}

// For the user at a terminal, as the program's other messages there are.
void printOnStderr(const QString &text)
{
    std::fprintf(stderr, "ondavia: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Reads the playlist file on a thread of its own while this thread goes on
// answering everything but the user's input: the window draws and answers
// the window manager, the engine's events are handled (on the list as it
// was: it changes only once the file is read whole). The user's keys and
// clicks wait until the read has ended, as they would for a read on this
// thread, so nothing edits the list meanwhile. Nothing when the program
// began to quit first (a read held by a stalled disk then does not hold up
// the end): the read is left to finish on its own.
std::optional<PlaylistRead> readWhileAnswering(const QString &path)
{
    const auto read = std::make_shared<PlaylistRead>();
    QThread *reader = QThread::create([read, path] { *read = readPlaylist(path); });
    QEventLoop loop;
    bool ended = false;
    QObject::connect(reader, &QThread::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QObject::connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    reader->start();
    if (!reader->isRunning() && !reader->isFinished()) {
        delete reader; // no thread to be had (a process limit): read here, or wait for ever
        return readPlaylist(path);
    }
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!ended)
        return std::nullopt;
    return std::move(*read);
}

} // namespace

PlaylistEditor::PlaylistEditor(MediaEngine &engine, PlaylistModel &playlist, QAbstractItemView &list,
                               QWidget &window, QObject *parent)
    : QObject(parent), m_engine(engine), m_playlist(playlist), m_list(list), m_window(window), m_open(ShowOpen),
      m_save(ShowSave), m_saves(new CommitQueue(this))
{
    // Rows taken from the view's selection are used directly as rows of m_playlist, which holds
    // only while the view shows this very model.
    Q_ASSERT(list.model() == &playlist);
    connect(m_saves, &CommitQueue::failed, this, &PlaylistEditor::tellUnsaved);
}

PlaylistEditor::~PlaylistEditor()
{
    // The program ends once its saves have: a failure the window can no
    // longer show goes to standard error.
    for (const CommitQueue::Failure &f : m_saves->finish())
        printOnStderr(unsavedText(f.name, f.reason));
}

void PlaylistEditor::waitForSaves()
{
    m_saves->waitForAll();
}

void PlaylistEditor::setDialogs(FileDialog open, FileDialog save)
{
    m_open = std::move(open);
    m_save = std::move(save);
}

int PlaylistEditor::selectedIndex() const
{
    return listselection::selected(*m_list.selectionModel());
}

void PlaylistEditor::select(int row)
{
    listselection::select(*m_list.selectionModel(), row);
}

void PlaylistEditor::openFile()
{
    const QString path = m_open(&m_window, m_fileFilter, tr("Open file"));
    // Only a lower-case extension makes Open file load a playlist.
    if (isPlaylistPath(path, PlaylistTest::CaseSensitive)) {
        loadPlaylist(path, false);
        return;
    }
    if (path.isEmpty())
        return;
    m_playlist.append(path);
    emit openAppended();
    m_engine.openFile(path);
    emit fileOpened(path);
    select(m_playlist.count() - 1);
}

void PlaylistEditor::addFile()
{
    const QString path = m_open(&m_window, m_fileFilter, tr("Add file to Ondavia's playlist"));
    if (isPlaylistPath(path, PlaylistTest::CaseInsensitive))
        loadPlaylist(path, true);
    else if (!path.isEmpty())
        m_playlist.append(path);
}

void PlaylistEditor::addFileFromMenu()
{
    addFile();
    emit addFinished();
}

// Without a selection this only renumbers. Removing row 4 of 5 entries leaves 4, so min(4, 3)
// selects row 3; removing the sole entry gives min(0, -1) = -1, which clears the selection.
void PlaylistEditor::remove()
{
    // Read before the removal, because the view may move its current row when a row goes.
    const int s = selectedIndex();
    if (s >= 0)
        m_playlist.removeAt(s);
    // Every text is written again with ". ", dropped entries too.
    m_playlist.renumber();
    // The selection stays on the same position, or on the new last entry.
    if (s >= 0)
        select(std::min(s, m_playlist.count() - 1));
    m_list.setFocus();
}

void PlaylistEditor::drop(const QStringList &paths)
{
    QString failedPath;
    QString reason;
    {
        WaitCursor busy{&m_list, m_list.viewport()};
        // Runs of media files are appended at once; a playlist file in between
        // is appended where it stands.
        QStringList media;
        for (const QString &path : paths) {
            if (!isPlaylistPath(path, PlaylistTest::CaseInsensitive)) {
                media.append(path);
                continue;
            }
            // The media gathered so far must go in before the playlist is read, to keep the order:
            // for a.mp3, b.odv, c.mp3 the model gets a, then b's entries, then c after the loop.
            m_playlist.append(media, PlaylistModel::Separator::Dropped);
            media.clear();
            reason = read(path, true);
            if (!reason.isEmpty()) {
                // The drop stops here; what was added so far stays.
                failedPath = path;
                break;
            }
        }
        if (failedPath.isEmpty())
            m_playlist.append(media, PlaylistModel::Separator::Dropped);
    }
    // Told after the drop has returned, so the file manager is not kept waiting.
    if (!failedPath.isEmpty())
        tellUnreadableLater(failedPath, reason);
}

QString PlaylistEditor::readInto(const QString &path, bool append, Reading reading)
{
    LeftOut leftOut;
    QString error;
    if (reading == Reading::Here) {
        error = loadPlaylistInto(m_playlist, path, append, &leftOut);
    } else if (const std::optional<PlaylistRead> read = readWhileAnswering(path)) {
        error = putPlaylistInto(m_playlist, *read, append, &leftOut);
    } else {
        return {}; // the program is ending: the list stays as it is, untold
    }
    tellLeftOut(path, leftOut);
    return error;
}

QString PlaylistEditor::read(const QString &path, bool append, Reading reading)
{
    const WaitCursor busy;
    waitForSaves(); // a list just saved is read as saved
    const QString error = readInto(path, append, reading);
    if (error.isEmpty() && !m_playlist.isEmpty())
        select(0);
    return error;
}

void PlaylistEditor::loadPlaylist(const QString &path, bool append)
{
    if (path.isEmpty())
        return;
    const QString error = read(path, append, Reading::WhileAnswering);
    if (!error.isEmpty())
        tellUnreadable(path, error);
}

bool PlaylistEditor::loadAtStart(const QString &path)
{
    const QString error = read(path, false);
    if (!error.isEmpty())
        tellUnreadableLater(path, error);
    return error.isEmpty();
}

void PlaylistEditor::loadList()
{
    // Other players' playlists after the list's own files.
    static const QString filter = filterPair(tr("Ondavia playlist files (*.odv)"), QStringLiteral("*.odv")) +
        filterPair(tr("Playlists (*.odv *.m3u *.m3u8 *.pls *.xspf)"),
                   QStringLiteral("*.odv;*.m3u;*.m3u8;*.pls;*.xspf"));
    loadPlaylist(m_open(&m_window, filter, tr("Load Ondavia's playlist")), false);
    emit playlistReplacedFromMenu();
}

void PlaylistEditor::saveList()
{
    static const QString filter = filterPair(tr("Ondavia playlist files(*.odv)"), QStringLiteral("*.odv"));
    QString path = m_save(&m_window, filter, tr("Save Ondavia's playlist"));
    if (path.isEmpty())
        return;
    // A name ending in .m3u8 or .m3u saves an M3U8 file under that name.
    if (!savesAsM3u(path) && !path.endsWith(QLatin1StringView(".odv"))) {
        path += QLatin1StringView(".odv");
        // The dialog asked only about the name as typed.
        if (QFileInfo::exists(path) && !confirmReplace(path))
            return;
    }
    // The file is written, synced and put in place in the background, from
    // copies of the list as it is now (sharing its bytes); a failure there is
    // told as this one is.
    const PathList paths = m_playlist.pathList();
    if (const QString error = playlistfile::lineBreakError(paths); !error.isEmpty()) {
        tellUnsaved(path, error);
        return;
    }
    m_saves->saveWith(path, [path, paths, titles = m_playlist.titles()] { return writePlaylist(path, paths, titles); });
}

QString PlaylistEditor::openFiles(const QStringList &paths)
{
    QStringList failures;
    const auto unreadable = [&](const QString &path, const QString &reason) {
        tellUnreadableLater(path, reason);
        failures.append(tr("The playlist \"%1\" could not be read: %2").arg(path, reason));
    };
    if (paths.size() == 1 && isPlaylistPath(paths.first(), PlaylistTest::CaseInsensitive)) {
        const QString error = read(paths.first(), false);
        if (!error.isEmpty())
            unreadable(paths.first(), error);
        return failures.join(QLatin1Char('\n'));
    }
    const int first = m_playlist.count();
    {
        const WaitCursor busy;
        waitForSaves();
        for (const QString &path : paths) {
            if (!isPlaylistPath(path, PlaylistTest::CaseInsensitive)) {
                m_playlist.append(path);
                continue;
            }
            const QString error = readInto(path, true);
            if (!error.isEmpty())
                unreadable(path, error);
        }
    }
    if (m_playlist.count() > first) {
        emit openAppended();
        const QString path = m_playlist.path(first);
        m_engine.openFile(path);
        emit fileOpened(path);
        select(first);
    }
    return failures.join(QLatin1Char('\n'));
}

void PlaylistEditor::tellUnreadable(const QString &path, const QString &reason)
{
    QMessageBox::warning(&m_window, appTitle, tr("The playlist \"%1\" could not be read.\n%2").arg(path, reason));
}

void PlaylistEditor::tellUnreadableLater(const QString &path, const QString &reason)
{
    // The lambda copies path and reason, as the caller's strings may be gone when it runs. With
    // this as the context, the call is dropped if the editor is destroyed first.
    QTimer::singleShot(0, this, [this, path, reason] { tellUnreadable(path, reason); });
}

void PlaylistEditor::tellRefusedNames(const QStringList &names)
{
    QTimer::singleShot(0, this, [this, names] {
        QMessageBox::warning(
            &m_window, appTitle,
            tr("Not added to the playlist: %1.\n%2").arg(filenametext::refusedReason(), names.join(QLatin1Char('\n'))));
    });
}

void PlaylistEditor::tellLeftOut(const QString &path, const LeftOut &leftOut)
{
    QStringList lines;
    if (leftOut.notUtf8 == 1)
        lines.append(tr("1 entry of the playlist \"%1\" was left out: %2.").arg(path, filenametext::refusedReason()));
    else if (leftOut.notUtf8 > 1)
        lines.append(tr("%1 entries of the playlist \"%2\" were left out: their names are not valid "
                        "UTF-8 text, which Ondavia cannot keep (rename the files to play them).")
                         .arg(leftOut.notUtf8)
                         .arg(path));
    if (leftOut.damaged > 0)
        lines.append(leftOut.damaged == 1 ? tr("1 line of the playlist \"%1\" was left out: it is damaged.").arg(path)
                                          : tr("%1 lines of the playlist \"%2\" were left out: they are damaged.")
                                                .arg(leftOut.damaged)
                                                .arg(path));
    if (leftOut.nested > 0)
        lines.append(leftOut.nested == 1 ? tr("1 entry of the playlist \"%1\" was left out: it is a playlist itself, "
                                              "which is not followed (load it on its own).")
                                               .arg(path)
                                         : tr("%1 entries of the playlist \"%2\" were left out: they are playlists "
                                              "themselves, which are not followed (load them on their own).")
                                               .arg(leftOut.nested)
                                               .arg(path));
    if (lines.isEmpty())
        return;
    const QString text = lines.join(u'\n');
    // Also on standard error, as the names left out of a command line are.
    printOnStderr(text);
    QTimer::singleShot(0, this, [this, text] { QMessageBox::warning(&m_window, appTitle, text); });
}

QString PlaylistEditor::unsavedText(const QString &path, const QString &reason)
{
    return tr("The playlist could not be saved as \"%1\".\n%2").arg(path, reason);
}

void PlaylistEditor::tellUnsaved(const QString &path, const QString &reason)
{
    QMessageBox::warning(&m_window, appTitle, unsavedText(path, reason));
}

bool PlaylistEditor::confirmReplace(const QString &path)
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        &m_window, tr("Save Ondavia's playlist"), tr("\"%1\" already exists.\nDo you want to replace it?").arg(path),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}
