/*
 * Puts the player on the bus by converting between the bus's terms and the program's own. Nothing
 * is cached: what a client reads is worked out from the engine, the play modes, the transport or
 * the playback state at that moment. Requests go the other way, as triggers of the window's
 * actions, mode toggles or direct calls to the engine. A seek is not announced where it is asked
 * for: the engine's seeked signal comes back and is sent on as Seeked. OpenUri first settles on a
 * target or a refusal, and only then calls the window's opener.
 */
#include "mpris/mprisplayer.h"

#include "common/webaddress.h"
#include "engine/mediaengine.h"
#include "engine/mpvpath.h"
#include "mpris/playbackstate.h"
#include "playback/playmodes.h"
#include "playback/transport.h"
#include "playback/volumecontrol.h"
#include "playlist/filetitle.h"

#include <QAction>
#include <QDBusConnection>
#include <QFileInfo>
#include <QUrl>
#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double microseconds = 1e6;

// A time in seconds as the bus's microseconds, to the nearest: never
// negative, and a length or position too large for 64 bits (or not a number)
// saturates instead of overflowing.
qlonglong microsecondsOf(double seconds)
{
    constexpr qlonglong most = std::numeric_limits<qlonglong>::max();
    const double us = seconds * microseconds;
    // Negated so that NaN, which fails every comparison, also ends up as 0.
    if (!(us > 0))
        return 0;
    // As a double the largest value rounds up to 2^63, which no longer fits, so equality must
    // saturate too. 1.5 s gives 1500000.
    return us >= double(most) ? most : qlonglong(std::llround(us));
}

QString urlOf(const QString &path)
{
    const QUrl url(path);
    if (url.scheme() == QLatin1StringView("http") || url.scheme() == QLatin1StringView("https"))
        return path;
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

} // namespace

// Everything but the controls is held by reference and must outlive this object. The controls are
// copied, but their action pointers still point at the window's actions.
MprisPlayer::MprisPlayer(MediaEngine &engine, PlayModes &modes, const Transport &transport, VolumeControl &volume,
                         const PlaybackState &state, const MprisControls &controls, QObject *object)
    : QDBusAbstractAdaptor(object), m_engine(engine), m_modes(modes), m_transport(transport), m_volume(volume),
      m_state(state), m_controls(controls)
{
    // Every seek, whoever asked for it: the strip, the keys, the bus.
    connect(&engine, &MediaEngine::seeked, this, [this](double seconds) { emit Seeked(microsecondsOf(seconds)); });
}

double MprisPlayer::rate() const
{
    return m_engine.speed();
}

void MprisPlayer::setRate(double rate)
{
    // NaN and negative rates fail the first test; positive infinity is stopped only by the second.
    if (rate > 0 && std::isfinite(rate))
        m_engine.setSpeed(rate);
}

double MprisPlayer::minimumRate() const
{
    return MediaEngine::kMinSpeed;
}

double MprisPlayer::maximumRate() const
{
    return MediaEngine::kMaxSpeed;
}

QString MprisPlayer::playbackStatus() const
{
    switch (m_state.status()) {
    case PlaybackState::Status::Playing:
        return QStringLiteral("Playing");
    case PlaybackState::Status::Paused:
        return QStringLiteral("Paused");
    case PlaybackState::Status::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QString MprisPlayer::loopStatus() const
{
    switch (m_modes.mode()) {
    case PlayModes::Mode::RepeatCurrentFile:
        return QStringLiteral("Track");
    case PlayModes::Mode::RepeatPlaylist:
        return QStringLiteral("Playlist");
    // The play mode is a single value, so shuffle and a repeat mode never show together: shuffling
    // reads as "None".
    case PlayModes::Mode::Shuffle:
    case PlayModes::Mode::ListOrder:
        break;
    }
    return QStringLiteral("None");
}

void MprisPlayer::setLoopStatus(const QString &status)
{
    using Mode = PlayModes::Mode;
    const Mode current = m_modes.mode();
    if (status == QLatin1StringView("None")) {
        // Switching a repeat mode off leaves shuffle as it is.
        if (current == Mode::RepeatCurrentFile || current == Mode::RepeatPlaylist)
            m_modes.toggle(current);
        return;
    }
    Mode wanted;
    if (status == QLatin1StringView("Track"))
        wanted = Mode::RepeatCurrentFile;
    else if (status == QLatin1StringView("Playlist"))
        wanted = Mode::RepeatPlaylist;
    else
        return;
    // toggle() on the mode already set would switch it off, so a client repeating "Track" must not
    // reach it. An unknown status has returned before this.
    if (current != wanted)
        m_modes.toggle(wanted);
}

bool MprisPlayer::shuffle() const
{
    return m_modes.mode() == PlayModes::Mode::Shuffle;
}

void MprisPlayer::setShuffle(bool on)
{
    // Asking for off while a repeat mode is on does nothing, so that mode survives.
    if (shuffle() != on)
        m_modes.toggle(PlayModes::Mode::Shuffle);
}

// SetPosition compares a client's id with this one, so the number has to change with the track.
// Track 7 gives a path ending in "/track/7".
QDBusObjectPath MprisPlayer::trackId() const
{
    if (m_engine.fileName().isEmpty())
        return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    return QDBusObjectPath(QStringLiteral("/io/github/ondavia/Ondavia/track/%1").arg(m_state.track()));
}

// 0 stands for a length that is not known: metadata() then leaves the entry out, and Seek and
// SetPosition have no upper limit.
qlonglong MprisPlayer::length() const
{
    return microsecondsOf(m_engine.duration());
}

QVariantMap MprisPlayer::metadata() const
{
    QVariantMap data{{QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId())}};
    const QString path = m_engine.fileName();
    // With nothing open the map holds the track id alone, the NoTrack path.
    if (path.isEmpty())
        return data;
    const MediaEngine::Tags &tags = m_engine.tags();
    // A stream that names nothing is titled by its address's last part, as in the list.
    const QString named = webaddress::isWebAddress(path) ? webaddress::title(path) : path;
    data.insert(QStringLiteral("xesam:title"), tags.title.isEmpty() ? FileTitle(named) : tags.title);
    // The bus expects a list of artists, so the one tag text is wrapped in a list, even if it
    // names several people.
    if (!tags.artist.isEmpty())
        data.insert(QStringLiteral("xesam:artist"), QStringList{tags.artist});
    if (!tags.album.isEmpty())
        data.insert(QStringLiteral("xesam:album"), tags.album);
    data.insert(QStringLiteral("xesam:url"), urlOf(path));
    if (length() > 0)
        data.insert(QStringLiteral("mpris:length"), length());
    return data;
}

qlonglong MprisPlayer::position() const
{
    return microsecondsOf(m_engine.position());
}

double MprisPlayer::volume() const
{
    return m_engine.volume() / double(MediaEngine::kMaxVolume);
}

void MprisPlayer::setVolume(double volume)
{
    // std::clamp would let NaN through, and rounding NaN to an integer has no defined result.
    if (std::isnan(volume))
        return;
    const double bounded = std::clamp(volume, 0.0, 1.0);
    m_volume.setLevel(int(std::lround(bounded * MediaEngine::kMaxVolume)));
}

bool MprisPlayer::canSeek() const
{
    return !m_engine.fileName().isEmpty();
}

bool MprisPlayer::canPlay() const { return m_transport.canPlay(); }

bool MprisPlayer::canGoNext() const { return m_transport.canGoNext(); }

bool MprisPlayer::canGoPrevious() const { return m_transport.canGoPrevious(); }

void MprisPlayer::Play()
{
    // The action goes first; the engine is resumed directly only if it is still paused afterwards.
    m_controls.playAction->trigger();
    // Play resumes only with an entry selected; a client's Play means
    // "resume" whatever the list shows.
    if (m_engine.playbackState() == MediaEngine::PlaybackState::Paused)
        m_engine.play();
}

void MprisPlayer::Pause()
{
    m_controls.pauseAction->trigger();
}

void MprisPlayer::PlayPause()
{
    // Paused and stopped both lead to Play(), so its direct resume applies here as well.
    if (m_state.status() == PlaybackState::Status::Playing)
        Pause();
    else
        Play();
}

void MprisPlayer::Stop()
{
    m_controls.stopAction->trigger();
}

void MprisPlayer::Next()
{
    m_controls.nextAction->trigger();
}

void MprisPlayer::Previous()
{
    m_controls.previousAction->trigger();
}

void MprisPlayer::Seek(qlonglong offset)
{
    if (!canSeek())
        return;
    // Any offset a client sends: the sum saturates, before the start is the start.
    qlonglong target = 0;
    // position() is never negative, so the sum can overflow only with a positive offset.
    if (qAddOverflow(position(), offset, &target))
        target = offset > 0 ? std::numeric_limits<qlonglong>::max() : 0;
    // At 10 s an offset of -15 s sums to -5000000 and becomes 0. At 50 s of a 60 s track, +15 s
    // gives 65000000, more than 60000000, and goes to the next track; landing exactly on the end
    // still seeks.
    target = std::max<qlonglong>(0, target);
    // Past the end is the next track, as the interface asks.
    if (length() > 0 && target > length())
        Next();
    else
        seekTo(target);
}

// Unlike Seek, a target past the end does not move to the next track. In a 60 s track 60000000 is
// accepted and 60000001 ignored.
void MprisPlayer::SetPosition(const QDBusObjectPath &track, qlonglong target)
{
    // A request for a track that is no longer current, or outside it, is ignored.
    if (!canSeek() || track != trackId() || target < 0 || (length() > 0 && target > length()))
        return;
    seekTo(target);
}

void MprisPlayer::seekTo(qlonglong target)
{
    m_engine.setPosition(double(target) / microseconds);
}

namespace {

// What OpenUri's argument names: a local path or an address, or why it is refused.
struct OpenTarget
{
    QString path;
    QString errorName = {}; // a D-Bus error name
    // Empty means accepted. OpenUri tests this field and not errorName, so every refusal needs a
    // reason text.
    QString error = {};
};

const QString invalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString fileNotFound = QStringLiteral("org.freedesktop.DBus.Error.FileNotFound");
const QString failed = QStringLiteral("org.freedesktop.DBus.Error.Failed");
const QString notSupported = QStringLiteral("org.freedesktop.DBus.Error.NotSupported");

OpenTarget refusal(const QString &errorName, const QString &reason)
{
    return {{}, errorName, reason};
}

OpenTarget localTarget(const QString &path)
{
    // Playlists are checked here and skip the MpvPath test that other files go through. A folder
    // named like a playlist exists but is not a file, so it is refused as an invalid argument.
    if (isPlaylistPath(path, PlaylistTest::CaseInsensitive)) {
        const QFileInfo info(path);
        if (!info.exists())
            return refusal(fileNotFound, QStringLiteral("\"%1\": the file does not exist.").arg(path));
        if (!info.isFile())
            return refusal(invalidArgs, QStringLiteral("\"%1\" is not a playlist file.").arg(path));
        return {path};
    }
    // The path handed on is the one MpvPath returns, not the one given. On refusal, whether the
    // file exists picks the error name.
    const MpvPath checked = MpvPath::fromUserPath(path);
    if (!checked.isAccepted())
        return refusal(QFileInfo::exists(path) ? invalidArgs : fileNotFound,
                       QStringLiteral("\"%1\": %2").arg(path, checked.error));
    return {checked.localPath};
}

OpenTarget openTarget(const QString &uri)
{
    if (uri.isEmpty())
        return refusal(invalidArgs, QStringLiteral("No URI was given."));
    // Taken before any URL parsing, so that "%", "#" and "?" in a plain path stay part of the file
    // name.
    if (uri.startsWith(QLatin1Char('/')))
        return localTarget(uri);
    const QUrl url(uri, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https")) &&
        !url.host().isEmpty())
        return {uri};
    if (url.isValid() && scheme == QLatin1StringView("file")) {
        if (!url.host().isEmpty() && url.host() != QLatin1StringView("localhost"))
            return refusal(invalidArgs,
                           QStringLiteral("\"%1\" names a file on another machine.").arg(uri));
        const QString path = url.toLocalFile();
        // "file:music/a.mp3" yields a relative path and falls through to the general refusal
        // below.
        if (path.startsWith(QLatin1Char('/')))
            return localTarget(path);
    }
    return refusal(invalidArgs,
                   QStringLiteral("\"%1\" cannot be opened: Ondavia opens file:// URIs, absolute local paths and "
                                  "http(s) addresses.")
                       .arg(uri));
}

} // namespace

void MprisPlayer::OpenUri(const QString &uri, const QDBusMessage &message)
{
    // Each later step runs only while no error is set, so the first refusal is the one reported
    // and the opener is never called for a refused target.
    OpenTarget target = openTarget(uri);
    if (target.error.isEmpty() && !m_controls.openFiles)
        target = refusal(notSupported, QStringLiteral("Files cannot be opened here."));
    if (target.error.isEmpty()) {
        const QString failure = m_controls.openFiles({target.path});
        if (!failure.isEmpty())
            target = refusal(failed, failure);
    }
    if (target.error.isEmpty())
        return; // the empty reply
    // Keeps Qt from sending its automatic empty reply when the slot returns; the client gets the
    // error as its one answer.
    message.setDelayedReply(true);
    QDBusConnection::sessionBus().send(message.createErrorReply(target.errorName, target.error));
}
