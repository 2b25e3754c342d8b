#include "mpvengine.h"

#include "mpvpath.h"

#include <QDir>
#include <QFile>

#include <thread>

namespace {

// How long changes other than the playing file's seconds (a seek, the
// duration, a pause) are gathered into one timeChanged().
constexpr int kTimeIntervalMs = 200;

QByteArray seconds(double s) { return QByteArray::number(s, 'f', 3); }

// FFmpeg's protocols that http and https stand on (httpproxy: a proxy's
// tunnel; crypto: encrypted streaming segments).
constexpr const char *kWebProtocols = "protocol_whitelist=[http,https,tcp,tls,crypto,httpproxy]";

} // namespace

MpvEngine::MpvEngine(QObject *parent) : MpvEngine(Options{}, parent) {}

MpvEngine::MpvEngine(const Options &options, QObject *parent)
    : MediaEngine(parent), m_options(options),
      m_core(coreOptions(options), [this](const mpv_event &event) { handleEvent(event); })
{
    m_midi.registerWith(m_core.handle());
    m_loadHook.registerWith(m_core.handle());
    // What FFmpeg says of a stream that fails to open (a 404 …).
    if (m_core.isAvailable())
        mpv_request_log_messages(m_core.handle(), "warn");
    m_core.observe("eof-reached", MPV_FORMAT_FLAG);
    // In whole seconds: one report a second; m_clock gives the fractions.
    m_core.observe("time-pos", MPV_FORMAT_INT64);
    m_core.observe("duration", MPV_FORMAT_DOUBLE);
    m_core.observe("vo-configured", MPV_FORMAT_FLAG);
    m_core.observe("track-list", MPV_FORMAT_NODE);
    m_core.observe("metadata", MPV_FORMAT_NODE);
    m_core.observe("chapter-list", MPV_FORMAT_NODE);
    // Unavailable without a video track; true for a still picture (cover art).
    m_core.observe("current-tracks/video/image", MPV_FORMAT_FLAG);
    for (const auto &[name, format] : MpvStreamState::observed)
        m_core.observe(name, format);
    m_timeTimer.setSingleShot(true);
    m_timeTimer.setInterval(kTimeIntervalMs);
    connect(&m_timeTimer, &QTimer::timeout, this, [this] { emit timeChanged(position(), duration()); });
    connect(this, &MediaEngine::playbackStateChanged, this, [this](PlaybackState state) {
        m_clock.setPlaying(state == PlaybackState::Playing);
        noteTimeChange();
    });

    // mpv's "libmpv" output draws only through a render context, which the
    // video output has made before a file's video starts; the other outputs need none.
    if (m_core.isAvailable() && m_options.videoOutput == "libmpv")
        m_video = std::make_unique<VideoOutput>(m_core);
    applyZoom();
}

MpvEngine::~MpvEngine()
{
    {
        const std::lock_guard lock(m_sniffGuard->mutex);
        m_sniffGuard->engine = nullptr; // a look into a file still running tells nobody
    }
    m_loadHook.detach();
    m_midi.cancel(); // a MIDI file being opened would hold up the core's end
}

QList<MpvCore::Option> MpvEngine::coreOptions(const Options &options)
{
    QList<MpvCore::Option> list{
        {"config", "no"},
        {"load-scripts", "no"},
        {"osc", "no"},
        {"ytdl", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"terminal", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"osd-level", "0"},
        {"idle", "yes"},
        // A finished file stays loaded, so "position 0, then play" restarts it.
        {"keep-open", "yes"},
        // ... without pausing itself there: that pause can land after the next
        // file's unpause and leave it stalled at its start.
        {"keep-open-pause", "no"},
        // Gapless audio signals the end early and loses the end of a replayed short file.
        {"gapless-audio", "no"},
        // Without a sound device, audio files still play (silently) and end on time.
        {"audio-fallback-to-null", "yes"},
        // The one hardware-decoding interop the OpenGL surface can take
        // (libmpv would load every one, CUDA's among them, by default);
        // whether it decodes there is VideoOutput's choice.
        {"gpu-hwdec-interop", "vaapi"},
        // A stream reaches nothing but the web, and no demuxer (a streaming
        // list's segments) anything else: no local files, no other protocols.
        {"stream-lavf-o", kWebProtocols},
        {"demuxer-lavf-o", kWebProtocols},
        // Frames are drawn on the GUI thread: a render must not wait there for
        // the frame's display time (by default up to 50 ms a frame).
        {"video-timing-offset", "0"},
        // Files a demuxer opens by itself pass no hook: only MpvLoadHook opens them.
        {MpvLoadHook::referencesOption, "no"},
        {"vo", options.videoOutput},
    };
    if (!options.audioOutput.isEmpty())
        list.append({"ao", options.audioOutput});
    return list;
}

void MpvEngine::openFile(const QString &path)
{
    beginOpen(path);
    if (!m_core.isAvailable()) {
        failLater(m_core.errorString());
        return;
    }
    const MpvPath target = MpvPath::fromUserPath(path);
    if (!target.isAccepted()) {
        m_core.command({"stop"}); // what played before does not go on
        failLater(target.error);
        return;
    }
    const QByteArray start = m_startPosition > 0 ? seconds(m_startPosition) : QByteArray("none");
    m_core.setString("start", start.constData());
    // Pause carries over from the file before.
    m_core.setFlag("pause", false);
    // MIDI files go to mpv through the engine's synthesiser.
    if (target.localPath.isEmpty())
        load(target.argument);
    else
        lookIntoThenLoad(target);
}

// The file's first bytes tell a MIDI file; they are read in a thread of
// their own, so a file whose read blocks (a stalled network mount) never
// freezes the window. The file is handed to mpv once they are read, unless
// another open or a stop came first.
void MpvEngine::lookIntoThenLoad(const MpvPath &target)
{
    m_lookedInto = target;
    std::thread([guard = m_sniffGuard, path = target.localPath, generation = m_generation] {
        const bool midi = MidiProtocol::isMidiFile(path);
        const std::lock_guard lock(guard->mutex);
        if (!guard->engine || generation < guard->generation)
            return; // the engine has gone, or a later look has told already
        guard->generation = generation;
        guard->midi = midi;
        QMetaObject::invokeMethod(guard->engine, &MpvEngine::loadLookedInto, Qt::QueuedConnection);
    }).detach();
}

void MpvEngine::loadLookedInto()
{
    quint64 generation = 0;
    bool midi = false;
    {
        const std::lock_guard lock(m_sniffGuard->mutex);
        generation = m_sniffGuard->generation;
        midi = m_sniffGuard->midi;
    }
    // Another open or a stop since: the look is of no file to load.
    if (generation == m_generation)
        load(m_midi.route(m_lookedInto, midi));
}

void MpvEngine::beginOpen(const QString &path)
{
    announceLeaving();
    ++m_generation;
    ++m_restarts;
    m_fileName = path;
    m_failed = false;
    m_atEnd = false;
    m_firstEntry = m_lastEntry = -1;
    m_clock.reset();
    m_duration = 0;
    m_stream.begin(MpvPath::isWebAddress(path));
    setBufferingPercent(m_stream.bufferingPercent());
    setTags({});
    setPlaysVideo(false);
    setChapters({});
    clearFileSettings();
    emit loadedChanged();
    setPlaybackState(PlaybackState::Playing);
}

void MpvEngine::load(const QByteArray &argument)
{
    m_core.command({"loadfile", argument.constData(), "replace"}, m_generation);
}

void MpvEngine::failLater(const QString &reason)
{
    m_failed = true;
    QMetaObject::invokeMethod(this, [this, generation = m_generation, reason] {
        if (generation == m_generation)
            fail(reason);
    }, Qt::QueuedConnection);
}

void MpvEngine::failStreamLater(const QString &reason)
{
    // The core's log messages come after its events: those of this open once
    // the events read now are handled.
    m_failed = true;
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation, reason] {
            if (generation == m_generation)
                fail(m_stream.failure(reason));
        },
        Qt::QueuedConnection);
}

void MpvEngine::fail(const QString &reason)
{
    const QString path = m_fileName;
    m_failed = true;
    m_firstEntry = m_lastEntry = -1;
    clearFile();
    emit openFailed(path, reason);
}

void MpvEngine::clearFile()
{
    m_atEnd = false;
    m_clock.reset();
    m_duration = 0;
    m_stream.clear();
    setBufferingPercent(-1);
    setTracks({});
    setTags({});
    setPlaysVideo(false);
    setChapters({});
    clearFileSettings();
    if (!m_fileName.isEmpty()) {
        m_fileName.clear();
        emit loadedChanged();
    }
    setPlaybackState(PlaybackState::Stopped);
}

MediaEngine::PlayResult MpvEngine::play()
{
    if (!m_core.isAvailable() || m_fileName.isEmpty() || m_failed)
        return PlayResult::Failed;
    // A file held at its end plays again from its start.
    if (m_atEnd)
        seekTo(0);
    m_atEnd = false;
    m_core.setFlag("pause", false);
    setPlaybackState(PlaybackState::Playing);
    return PlayResult::Ok;
}

void MpvEngine::pause()
{
    if (m_fileName.isEmpty())
        return;
    m_core.setFlag("pause", true);
    setPlaybackState(PlaybackState::Paused);
}

void MpvEngine::stop()
{
    announceLeaving();
    ++m_generation; // late news of the file that was open is ignored
    m_firstEntry = m_lastEntry = -1;
    m_failed = false;
    m_midi.cancel();
    m_core.command({"stop"});
    clearFile();
}

void MpvEngine::setPosition(double s)
{
    if (m_fileName.isEmpty() || m_failed)
        return;
    const double position = std::max(0.0, s);
    m_atEnd = false;
    seekTo(position);
    noteTimeChange();
    emit seeked(position);
}

double MpvEngine::position() const
{
    if (m_fileName.isEmpty())
        return 0;
    const double position = m_clock.position();
    return m_duration > 0 ? std::min(position, m_duration) : position;
}

void MpvEngine::seekTo(double position)
{
    ++m_restarts;
    m_clock.set(position);
    const QByteArray target = seconds(position);
    m_core.command({"seek", target.constData(), "absolute"});
}

void MpvEngine::noteTimeChange()
{
    if (!m_timeTimer.isActive())
        m_timeTimer.start();
}

void MpvEngine::applyHardwareDecoding(bool enabled)
{
    if (m_video)
        m_video->setHardwareDecoding(enabled);
}

void MpvEngine::setMuted(bool muted)
{
    m_muted = muted;
    m_core.setFlag("mute", muted);
}

void MpvEngine::applyVolume(int percent)
{
    m_core.setString("volume", QByteArray::number(percent).constData());
}

void MpvEngine::applySpeed(double factor)
{
    m_clock.setRate(factor);
    // mpv keeps the pitch by default (its audio-pitch-correction).
    m_core.setString("speed", seconds(factor).constData());
}

void MpvEngine::applyAbLoop(const AbLoop &loop)
{
    const auto point = [](const std::optional<double> &p) { return p ? seconds(*p) : QByteArray("no"); };
    m_core.setString("ab-loop-a", point(loop.a).constData());
    m_core.setString("ab-loop-b", point(loop.b).constData());
}

void MpvEngine::applyDelays(double audioSeconds, double subtitleSeconds)
{
    m_core.setString("audio-delay", seconds(audioSeconds).constData());
    m_core.setString("sub-delay", seconds(subtitleSeconds).constData());
}

void MpvEngine::setDisplaySize(DisplaySize size)
{
    if (size == DisplaySize::FullScreen) {
        setFullScreen(true);
        return;
    }
    m_zoom = size; // shown once the picture is no longer scaled to the screen
    applyZoom();
}

void MpvEngine::applyZoom()
{
    const DisplaySize shown = isScaledToScreen() ? DisplaySize::Fit : m_zoom;
    m_core.setString("video-unscaled", shown == DisplaySize::Fit ? "no" : "yes");
    const char *zoom = shown == DisplaySize::Half ? "-1" : shown == DisplaySize::Double ? "1" : "0";
    m_core.setString("video-zoom", zoom); // a power of two
}

void MpvEngine::setStartPosition(double s) { m_startPosition = std::max(0.0, s); }

void MpvEngine::setLoopFile(bool loop) { m_core.setString("loop-file", loop ? "inf" : "no"); }

void MpvEngine::setFullScreen(bool fullScreen)
{
    setScaledToScreen(fullScreen);
    applyZoom();
    applyPictureWithoutVideo();
}

void MpvEngine::setTracks(const QList<Track> &tracks)
{
    if (tracks == m_tracks)
        return;
    m_tracks = tracks;
    emit tracksChanged();
}

void MpvEngine::selectTrack(Track::Kind kind, qint64 id)
{
    if (m_fileName.isEmpty() || m_failed)
        return;
    const QByteArray value = id == Track::none ? QByteArray("no") : QByteArray::number(id);
    m_core.setString(kind == Track::Kind::Audio ? "aid" : "sid", value.constData());
}

void MpvEngine::addSubtitles(const QString &path)
{
    const MpvPath target = MpvPath::fromUserPath(path);
    QString refusal = target.error;
    if (m_fileName.isEmpty() || m_failed || !m_core.isAvailable())
        refusal = tr("Nothing is playing to add subtitles to.");
    if (!refusal.isEmpty()) {
        // Reported from the event loop, as a failing sub-add would be.
        QMetaObject::invokeMethod(this, [this, path, refusal] { emit subtitlesFailed(path, refusal); },
                                  Qt::QueuedConnection);
        return;
    }
    const quint64 reply = kSubtitlesReply | ++m_lastSubtitleRequest;
    m_subtitleRequests.insert(reply, path);
    m_core.command({"sub-add", target.argument.constData(), "select"}, reply);
}

void MpvEngine::setChapters(const QList<Chapter> &chapters)
{
    if (chapters == m_chapters)
        return;
    m_chapters = chapters;
    emit chaptersChanged();
}

void MpvEngine::saveScreenshot(const QString &path)
{
    QString refusal;
    if (!playsVideo() || m_failed || !m_core.isAvailable())
        refusal = tr("No video is playing to take a picture of.");
    else if (!QDir::isAbsolutePath(path))
        refusal = tr("A picture is saved at an absolute path only.");
    if (!refusal.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this, path, refusal] { emit screenshotFailed(path, refusal); }, Qt::QueuedConnection);
        return;
    }
    const quint64 reply = kScreenshotReply | ++m_lastScreenshotRequest;
    m_screenshotRequests.insert(reply, path);
    // The frame as decoded, with the subtitles drawn on it at its own size.
    m_core.command({"screenshot-to-file", QFile::encodeName(path).constData(), "subtitles"}, reply);
}

void MpvEngine::showText(const QString &text, int milliseconds)
{
    applyPictureWithoutVideo(); // the render context may have come since
    const QByteArray line = text.toUtf8();
    const QByteArray duration = QByteArray::number(std::max(0, milliseconds));
    // mpv's own messages are off (osd-level 0): level 0 shows this one all
    // the same. An argv-form command expands no properties in the text, and
    // mpv's on-screen text reads no markup unless asked to.
    m_core.command({"show-text", line.constData(), duration.constData(), "0"});
}

void MpvEngine::applyPictureWithoutVideo()
{
    // mpv keeps its video output without video (drawing black) when forced
    // to; the "libmpv" output cannot exist before its render context.
    const bool keep = isScaledToScreen() && (!m_video || m_video->hasContext());
    m_core.setString("force-window", keep ? "yes" : "no");
}
