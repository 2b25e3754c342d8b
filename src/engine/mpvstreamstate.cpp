/*
 * Folds mpv's property changes and log lines into a few fields that begin() resets for each open.
 * The getters work their answers out from those fields, so the four properties may arrive in any
 * order. Log text is kept only between begin(true) and playbackStarted().
 */
#include "mpvstreamstate.h"

#include <QtGlobal>

#include <cstring>

void MpvStreamState::begin(bool stream)
{
    m_stream = stream;
    m_opening = stream;
    m_pausedForCache = false;
    m_cachePercent = 0;
    m_size = -1;
    m_seekable = false;
    m_networkError.clear();
}

void MpvStreamState::noteLog(const mpv_event_log_message &message)
{
    // Six characters are compared, so a longer prefix such as "ffmpeg/demuxer" passes too.
    if (!m_opening || std::strncmp(message.prefix, "ffmpeg", 6) != 0)
        return;
    // "http: HTTP error 404 Not Found": the protocol's name goes.
    QString text = QString::fromUtf8(message.text).trimmed();
    const qsizetype colon = text.indexOf(QLatin1StringView(": "));
    // A space before the colon marks a phrase, not a protocol's name, and such text stays whole.
    if (colon > 0 && !text.left(colon).contains(QLatin1Char(' ')))
        text = text.mid(colon + 2);
    if (!text.isEmpty())
        m_networkError = text;
}

QString MpvStreamState::failure(const QString &reason) const
{
    return m_networkError.isEmpty() ? reason : QStringLiteral("%1 (%2)").arg(reason, m_networkError);
}

bool MpvStreamState::handle(const mpv_event_property &property)
{
    const auto flag = [&] { return property.format == MPV_FORMAT_FLAG && *static_cast<int *>(property.data); };
    // The data is read only when the format matches; otherwise the caller's fallback stands.
    const auto number = [&](qint64 unknown) {
        return property.format == MPV_FORMAT_INT64 ? qint64(*static_cast<int64_t *>(property.data)) : unknown;
    };
    if (std::strcmp(property.name, "paused-for-cache") == 0)
        m_pausedForCache = flag();
    else if (std::strcmp(property.name, "cache-buffering-state") == 0)
        m_cachePercent = int(qBound(qint64(0), number(0), qint64(100)));
    else if (std::strcmp(property.name, "file-size") == 0)
        m_size = number(-1);
    else if (std::strcmp(property.name, "seekable") == 0)
        m_seekable = flag();
    else
        return false;
    return true;
}

int MpvStreamState::bufferingPercent() const
{
    if (!m_stream || !(m_opening || m_pausedForCache))
        return -1;
    // While opening without a cache pause this is 0, whatever percentage was last stored.
    return m_pausedForCache ? m_cachePercent : 0;
}
