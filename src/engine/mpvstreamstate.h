#pragma once

#include <QString>
#include <QtGlobal>

#include <mpv/client.h>

#include <utility>

// What the core says of a stream (an http or https address) as it plays:
// whether it waits for data, and whether it is live. Fed the properties
// listed in observed; for a local file it reports nothing.
//
// Buffering: from the open until playback first starts, and whenever mpv
// pauses for its cache, with mpv's cache-buffering-state (0-100) as the
// share of the wait done. Live: a stream of unknown size that cannot seek
// (a radio); its growing length is no position to seek to. Why a stream
// failed to open: what FFmpeg last warned of while opening it (a 404, a
// refused connection), from the core's log messages.
class MpvStreamState final
{
public:
    static constexpr std::pair<const char *, mpv_format> observed[] = {
        {"paused-for-cache", MPV_FORMAT_FLAG},
        {"cache-buffering-state", MPV_FORMAT_INT64},
        {"file-size", MPV_FORMAT_INT64},
        {"seekable", MPV_FORMAT_FLAG},
    };

    // A new open; stream: it is a web address.
    void begin(bool stream);
    void clear() { begin(false); }
    void playbackStarted() { m_opening = false; }
    // True for a property of observed (read for the current open only).
    bool handle(const mpv_event_property &property);

    bool isStream() const { return m_stream; }
    // -1 while not waiting for data.
    int bufferingPercent() const;
    bool isLive() const { return m_stream && m_size < 0 && !m_seekable; }

    // The core's log at "warn" level, as it comes.
    void noteLog(const mpv_event_log_message &message);
    // The reason a failed open gives, with FFmpeg's word on it when there is one.
    QString failure(const QString &reason) const;

private:
    bool m_stream = false;
    bool m_opening = false;
    bool m_pausedForCache = false;
    int m_cachePercent = 0;
    qint64 m_size = -1;
    bool m_seekable = false;
    QString m_networkError;
};
