// MpvEngine: what the core reports, read on the GUI thread.
#include "mpvengine.h"

#include "mpvlists.h"

#include <cstring>

namespace {

qint64 nodeInt(const mpv_node &map, const char *key)
{
    if (map.format != MPV_FORMAT_NODE_MAP)
        return -1;
    const mpv_node_list *list = map.u.list;
    for (int i = 0; i < list->num; ++i) {
        if (std::strcmp(list->keys[i], key) == 0 && list->values[i].format == MPV_FORMAT_INT64)
            return list->values[i].u.int64;
    }
    return -1;
}

// The value of a tag, whatever case the file spells its name in.
QString nodeTag(const mpv_node &map, const char *name)
{
    if (map.format != MPV_FORMAT_NODE_MAP)
        return {};
    const mpv_node_list *list = map.u.list;
    for (int i = 0; i < list->num; ++i) {
        if (qstricmp(list->keys[i], name) == 0 && list->values[i].format == MPV_FORMAT_STRING)
            return QString::fromUtf8(list->values[i].u.string).trimmed();
    }
    return {};
}

} // namespace

void MpvEngine::handleEvent(const mpv_event &event)
{
    if (m_loadHook.handle(event) || (m_video && m_video->handle(event)))
        return;
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
        handleReply(event);
        break;
    case MPV_EVENT_START_FILE:
        m_startedEntry = static_cast<const mpv_event_start_file *>(event.data)->playlist_entry_id;
        m_fileLoaded = false;
        break;
    case MPV_EVENT_FILE_LOADED:
        m_fileLoaded = true;
        break;
    case MPV_EVENT_LOG_MESSAGE:
        m_stream.noteLog(*static_cast<const mpv_event_log_message *>(event.data));
        break;
    case MPV_EVENT_PLAYBACK_RESTART: // playback has started, or a seek has landed
        restarted();
        if (isCurrent(m_startedEntry))
            streamStarted();
        break;
    case MPV_EVENT_GET_PROPERTY_REPLY:
        handlePositionReply(event);
        break;
    case MPV_EVENT_END_FILE:
        handleEndFile(*static_cast<const mpv_event_end_file *>(event.data));
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        handleProperty(*static_cast<const mpv_event_property *>(event.data));
        break;
    default:
        break;
    }
}

// A seek of anyone's (the A-B loop's, a repeat's, ours) has landed: where
// exactly is asked, as the whole seconds of time-pos would leave the clock
// at the place before a jump back of less than a second.
void MpvEngine::restarted()
{
    m_clock.settle();
    m_core.get("time-pos", MPV_FORMAT_DOUBLE, kPositionReply | ++m_restarts);
}

void MpvEngine::handlePositionReply(const mpv_event &event)
{
    const auto *property = static_cast<const mpv_event_property *>(event.data);
    if (event.reply_userdata != (kPositionReply | m_restarts) || event.error < 0 ||
        property->format != MPV_FORMAT_DOUBLE || !isCurrent(m_startedEntry) || m_atEnd)
        return;
    m_clock.land(*static_cast<double *>(property->data));
    noteTimeChange();
}

void MpvEngine::handleSubtitlesReply(const mpv_event &event)
{
    const QString path = m_subtitleRequests.take(event.reply_userdata);
    if (event.error < 0)
        emit subtitlesFailed(path, QString::fromUtf8(mpv_error_string(event.error)));
}

void MpvEngine::handleScreenshotReply(const mpv_event &event)
{
    const QString path = m_screenshotRequests.take(event.reply_userdata);
    if (event.error < 0)
        emit screenshotFailed(path, QString::fromUtf8(mpv_error_string(event.error)));
    else
        emit screenshotSaved(path);
}

// Besides sub-add and screenshot-to-file (see kSubtitlesReply), only loadfile carries a reply id: the open it belongs to. Its result names
// mpv's playlist entry, by which the later events of the file are known.
void MpvEngine::handleReply(const mpv_event &event)
{
    if (event.reply_userdata & kSubtitlesReply) {
        handleSubtitlesReply(event);
        return;
    }
    if (event.reply_userdata & kScreenshotReply) {
        handleScreenshotReply(event);
        return;
    }
    if (event.reply_userdata == 0 || event.reply_userdata != m_generation)
        return;
    if (event.error < 0) {
        fail(QString::fromUtf8(mpv_error_string(event.error)));
        return;
    }
    const auto *reply = static_cast<const mpv_event_command *>(event.data);
    m_firstEntry = m_lastEntry = nodeInt(reply->result, "playlist_entry_id");
}

// With keep-open no END_FILE comes at the natural end; an error is how a file
// that cannot be opened or played shows itself.
void MpvEngine::handleEndFile(const mpv_event_end_file &end)
{
    if (!isCurrent(end.playlist_entry_id))
        return;
    if (end.reason == MPV_END_FILE_REASON_REDIRECT && end.playlist_insert_num_entries > 0) {
        // A playlist file (a radio station's .pls …): its entries play in its place.
        m_firstEntry = end.playlist_insert_id;
        m_lastEntry = end.playlist_insert_id + end.playlist_insert_num_entries - 1;
    } else if (end.playlist_entry_id != m_lastEntry) {
        return; // the entries after it may still play
    } else if (end.reason == MPV_END_FILE_REASON_REDIRECT) {
        fail(tr("The playlist names nothing to play."));
    } else if (end.reason == MPV_END_FILE_REASON_ERROR && m_stream.isStream()) {
        failStreamLater(openError(end));
    } else if (end.reason == MPV_END_FILE_REASON_ERROR) {
        fail(openError(end));
    }
}

QString MpvEngine::openError(const mpv_event_end_file &end) const
{
    const QString refusal = m_loadHook.refusal(end.playlist_entry_id);
    if (!refusal.isEmpty())
        return refusal;
    const QString midiError = m_midi.openError();
    return midiError.isEmpty() ? QString::fromUtf8(mpv_error_string(end.error)) : midiError;
}

void MpvEngine::handleProperty(const mpv_event_property &property)
{
    const bool current = isCurrent(m_startedEntry);
    if (std::strcmp(property.name, "eof-reached") == 0) {
        // The false -> true edge; unavailable counts as false. mpv reports a
        // property only when its value changed, but it folds changes that
        // come quicker than they are read (false, then true again after a
        // restart of a short file) into one report of the newest value: so
        // every report of true is a new end.
        const bool reached = property.format == MPV_FORMAT_FLAG && *static_cast<int *>(property.data);
        if (reached && current && m_fileLoaded)
            reachedEnd();
        return;
    }
    if (std::strcmp(property.name, "vo-configured") == 0) {
        if (m_video)
            m_video->setHasPicture(property.format == MPV_FORMAT_FLAG && *static_cast<int *>(property.data));
        return;
    }
    if (!current || handleFileProperty(property) || handleStreamProperty(property))
        return;
    if (std::strcmp(property.name, "track-list") == 0) {
        setTracks(property.format == MPV_FORMAT_NODE ? tracksFromTrackList(*static_cast<mpv_node *>(property.data))
                                                     : QList<Track>{});
        return;
    }
    if (std::strcmp(property.name, "time-pos") == 0 && property.format == MPV_FORMAT_INT64) {
        // The second shown has changed: the strip follows at once.
        m_clock.report(*static_cast<int64_t *>(property.data));
        m_timeTimer.stop();
        emit timeChanged(position(), duration());
        return;
    }
    if (std::strcmp(property.name, "time-pos") == 0)
        m_clock.reset();
    else if (std::strcmp(property.name, "duration") == 0)
        m_duration = property.format == MPV_FORMAT_DOUBLE ? *static_cast<double *>(property.data) : 0;
    noteTimeChange();
}

bool MpvEngine::handleFileProperty(const mpv_event_property &property)
{
    if (std::strcmp(property.name, "metadata") == 0) {
        Tags tags;
        if (property.format == MPV_FORMAT_NODE) {
            const auto &map = *static_cast<const mpv_node *>(property.data);
            tags = {nodeTag(map, "title"), nodeTag(map, "artist"), nodeTag(map, "album")};
            // A radio names its stream's title, or at least itself.
            for (const char *name : {"icy-title", "icy-name"}) {
                if (tags.title.isEmpty())
                    tags.title = nodeTag(map, name);
            }
        }
        setTags(tags);
        return true;
    }
    if (std::strcmp(property.name, "chapter-list") == 0) {
        setChapters(property.format == MPV_FORMAT_NODE
                        ? chaptersFromChapterList(*static_cast<const mpv_node *>(property.data))
                        : QList<Chapter>{});
        return true;
    }
    if (std::strcmp(property.name, "current-tracks/video/image") == 0) {
        setPlaysVideo(property.format == MPV_FORMAT_FLAG && !*static_cast<int *>(property.data));
        return true;
    }
    return false;
}

bool MpvEngine::handleStreamProperty(const mpv_event_property &property)
{
    if (!m_stream.handle(property))
        return false;
    setBufferingPercent(m_stream.bufferingPercent());
    noteTimeChange(); // the length of a stream found live is no longer shown
    return true;
}

void MpvEngine::streamStarted()
{
    m_stream.playbackStarted();
    setBufferingPercent(m_stream.bufferingPercent());
}

void MpvEngine::reachedEnd()
{
    if (m_autoRewind) {
        seekTo(0);
        m_core.setFlag("pause", true);
    }
    m_atEnd = !m_autoRewind;
    // The file stays loaded, held at its end (or its start).
    setPlaybackState(PlaybackState::Paused);
    if (!m_autoRewind && m_duration > 0)
        m_clock.set(m_duration); // held at its end; whole seconds fall short of it
    m_timeTimer.stop();
    emit timeChanged(position(), duration());
    emit endOfStream();
}

bool MpvEngine::isCurrent(qint64 entryId) const
{
    return m_firstEntry >= 0 && entryId >= m_firstEntry && entryId <= m_lastEntry;
}
