#include "playback/transport.h"

#include "engine/mediaengine.h"
#include "playback/mutecontrol.h"
#include "playback/playmodes.h"
#include "playlist/listselection.h"
#include "playlist/playlistmodel.h"

#include <QItemSelectionModel>

#include <utility>

Transport::Transport(MediaEngine &engine, PlaylistModel &playlist, QItemSelectionModel &selection, PlayModes &modes,
                     MuteControl &mute, QObject *parent)
    : QObject(parent), m_engine(engine), m_playlist(playlist), m_selection(selection), m_modes(modes), m_mute(mute)
{
    Q_ASSERT(selection.model() == &playlist);
    connect(&m_engine, &MediaEngine::endOfStream, this, &Transport::playNext);
    // Queued: an engine may report the failure from inside openFile(), and a
    // long list of failing entries must not nest one step inside the other.
    connect(&m_engine, &MediaEngine::openFailed, this, &Transport::skipFailed, Qt::QueuedConnection);
    // Whatever else is loaded (Open file, Previous, a double-click) is not Next's to skip.
    connect(&m_engine, &MediaEngine::loadedChanged, this, [this] {
        const QString loaded = m_engine.fileName();
        if (!loaded.isEmpty() && loaded != m_skippable)
            m_skippable.clear();
    });
    connect(&playlist, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { entriesRemoved(first, last); });
    // The list, the selection and what is loaded are what the abilities read;
    // curIndex and the history change only along with one of them, or in play().
    for (const auto changed : {&PlaylistModel::rowsInserted, &PlaylistModel::rowsRemoved})
        connect(&m_playlist, changed, this, &Transport::abilitiesChanged);
    connect(&m_playlist, &PlaylistModel::modelReset, this, &Transport::abilitiesChanged);
    connect(&m_selection, &QItemSelectionModel::currentChanged, this, &Transport::abilitiesChanged);
    connect(&m_engine, &MediaEngine::loadedChanged, this, &Transport::abilitiesChanged);
}

bool Transport::canPlay() const
{
    return selectedIndex() >= 0 || m_engine.playbackState() == MediaEngine::PlaybackState::Paused;
}

bool Transport::canGoNext() const
{
    switch (m_playlist.isEmpty() ? PlayModes::Mode::ListOrder : m_modes.mode()) {
    case PlayModes::Mode::RepeatCurrentFile:
        return !m_engine.fileName().isEmpty();
    case PlayModes::Mode::RepeatPlaylist:
    case PlayModes::Mode::Shuffle:
        return true;
    case PlayModes::Mode::ListOrder:
        break;
    }
    return m_curIndex + 1 >= 0 && m_curIndex + 1 < m_playlist.count();
}

bool Transport::canGoPrevious() const
{
    return !m_playlist.isEmpty() && (!m_history.isEmpty() || selectedIndex() > 0);
}

int Transport::selectedIndex() const
{
    return listselection::selected(m_selection);
}

void Transport::select(int row)
{
    listselection::select(m_selection, row);
}

void Transport::open(const QString &path, Caption caption)
{
    m_skippable.clear();
    m_engine.openFile(path);
    emit opened(caption == Caption::Path ? path : m_engine.fileName());
}

void Transport::openEntry(int row, Caption caption)
{
    const QString path = m_playlist.path(row);
    open(path, caption);
    m_skippable = path;
    m_skippableRow = row;
}

void Transport::play()
{
    m_failed.clear();
    const int selected = selectedIndex();
    if (selected >= 0 && !m_engine.fileName().isEmpty()) {
        // A loaded file resumes; when the engine cannot play it, nothing else happens.
        if (m_engine.play() == MediaEngine::PlayResult::Failed)
            return;
        m_curIndex = selected;
        emit abilitiesChanged();
    } else if (selected >= 0) {
        // After Stop nothing is loaded: the selected entry is opened afresh.
        openEntry(selected, Caption::Loaded);
    }
    m_mute.restoreMute();
}

void Transport::pause()
{
    m_engine.pause();
}

void Transport::stop()
{
    m_engine.stop();
    m_engine.setStartPosition(0);
    m_engine.unload(); // stop() has unloaded already; the step stays explicit
    emit stopped();
    m_engine.setLoopFile(false);
    m_engine.setAutoRewind(false);
}

void Transport::halt()
{
    m_halted = true;
    m_engine.stop();
}

void Transport::playNext()
{
    m_failed.clear();
    next();
}

void Transport::skipFailed(const QString &path)
{
    // Only an entry opened to be skipped past is; something else may have been opened
    // since the failure was reported, or the window has closed.
    if (path.isEmpty() || path != m_skippable || !m_engine.fileName().isEmpty() || m_halted)
        return;
    m_skippable.clear();
    // Every entry failed: playing stops here instead of going round for ever.
    if (m_skippableRow >= 0)
        m_failed.insert(m_skippableRow);
    if (m_failed.size() >= m_playlist.count())
        return;
    next();
}

void Transport::next()
{
    if (m_playlist.isEmpty() || !advance())
        return;
    // The entry selected before the selection moves on is recorded.
    rememberPlayed();
    if (m_curIndex > m_playlist.count() - 1)
        m_curIndex = selectedIndex();
    select(m_curIndex);
}

bool Transport::advance()
{
    const int count = m_playlist.count();
    switch (m_modes.mode()) {
    case PlayModes::Mode::RepeatCurrentFile:
        // The loaded file starts again; when it cannot, Next ends here.
        m_engine.setPosition(0);
        return m_engine.play() == MediaEngine::PlayResult::Ok;
    case PlayModes::Mode::RepeatPlaylist:
        ++m_curIndex;
        if (m_curIndex < 0 || m_curIndex >= count)
            m_curIndex = 0;
        openEntry(m_curIndex, Caption::Path);
        return true;
    case PlayModes::Mode::Shuffle:
        m_curIndex = drawShuffled(count);
        break;
    case PlayModes::Mode::ListOrder:
        if (count == 1)
            m_engine.stop();
        ++m_curIndex;
        break;
    }
    // Past the last entry nothing is opened and the caption stays.
    if (m_curIndex >= 0 && m_curIndex < count)
        openEntry(m_curIndex, Caption::Path);
    return true;
}

int Transport::drawShuffled(int count)
{
    // Any entry, the one that just played included; while failed entries are
    // stepped past, one that has not failed yet.
    const int left = count - int(m_failed.size());
    if (m_failed.isEmpty() || left <= 0)
        return int(m_random.bounded(quint32(count)));
    int pick = int(m_random.bounded(quint32(left)));
    for (int row = 0; row < count; ++row) {
        if (!m_failed.contains(row) && pick-- == 0)
            return row;
    }
    return 0;
}

void Transport::entriesRemoved(int first, int last)
{
    const int removed = last - first + 1;
    // An index past the removed rows moves up with its entry; one on a removed
    // row moves to the entry before, so Next goes on with the entry after it.
    const auto shifted = [&](int index) {
        if (index > last)
            return index - removed;
        return index >= first ? first - 1 : index;
    };
    m_curIndex = shifted(m_curIndex);
    m_skippableRow = m_skippableRow >= first && m_skippableRow <= last ? -1 : shifted(m_skippableRow);
    QSet<int> failed;
    for (int row : std::as_const(m_failed)) {
        if (row < first || row > last)
            failed.insert(shifted(row));
    }
    m_failed = failed;
    for (Played &played : m_history)
        played.index = played.index >= first && played.index <= last ? -1 : shifted(played.index);
}

void Transport::playPrevious()
{
    m_failed.clear();
    if (!m_history.isEmpty()) {
        const Played last = m_history.takeLast();
        open(last.path, Caption::Loaded);
        // An entry removed since it was recorded has no index (-1), and a
        // list loaded since holds other entries: then nothing is selected.
        const bool listed =
            last.index >= 0 && last.index < m_playlist.count() && m_playlist.path(last.index) == last.path;
        select(listed ? last.index : -1);
    } else if (const int selected = selectedIndex(); selected > 0) {
        m_curIndex = selected - 1;
        open(m_playlist.path(m_curIndex), Caption::Loaded);
        select(m_curIndex);
    }
}

void Transport::openSelected()
{
    m_failed.clear();
    const int selected = selectedIndex();
    if (selected < 0)
        return;
    m_curIndex = selected;
    openEntry(selected, Caption::Path);
    rememberPlayed();
}

void Transport::rememberPlayed()
{
    const int selected = selectedIndex();
    if (selected < 0)
        return;
    m_history.append({m_playlist.path(selected), selected});
}

QStringList Transport::playedFiles() const
{
    QStringList paths;
    for (const Played &played : m_history)
        paths.append(played.path);
    return paths;
}

QList<int> Transport::playedIndexes() const
{
    QList<int> indexes;
    for (const Played &played : m_history)
        indexes.append(played.index);
    return indexes;
}
