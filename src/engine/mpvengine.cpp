#include "mpvengine.h"

#include "glvideosurface.h"
#include "mediacontrol.h"
#include "mpvpath.h"
#include "swvideosurface.h"
#include "videosurface.h"

#include <QGuiApplication>
#include <QOpenGLContext>

namespace {

// How often timeChanged() is emitted at most while the position moves.
constexpr int kTimeIntervalMs = 200;

QByteArray seconds(double s) { return QByteArray::number(s, 'f', 3); }

} // namespace

MpvEngine::MpvEngine(QObject *parent) : MpvEngine(Options{}, parent) {}

MpvEngine::MpvEngine(const Options &options, QObject *parent)
    : MediaEngine(parent), m_options(options),
      m_core(coreOptions(options), [this](const mpv_event &event) { handleEvent(event); })
{
    m_midi.registerWith(m_core.handle());
    m_core.observe("eof-reached", MPV_FORMAT_FLAG);
    m_core.observe("time-pos", MPV_FORMAT_DOUBLE);
    m_core.observe("duration", MPV_FORMAT_DOUBLE);
    m_core.observe("vo-configured", MPV_FORMAT_FLAG);
    m_timeTimer.setSingleShot(true);
    m_timeTimer.setInterval(kTimeIntervalMs);
    connect(&m_timeTimer, &QTimer::timeout, this, [this] { emit timeChanged(position(), duration()); });

    m_control = new MediaControl(*this);
    m_control->setSurface(createSurface());
    connect(m_control, &MediaControl::fullScreenChanged, this, &MpvEngine::applyZoom);
    applyZoom();
}

MpvEngine::~MpvEngine()
{
    m_midi.cancel(); // a MIDI file being opened would hold up the core's end
    // The control's surface holds the render context, which must go before the core.
    delete m_control;
}

QList<MpvCore::Option> MpvEngine::coreOptions(const Options &options)
{
    QList<MpvCore::Option> list{
        {"config", "no"}, {"load-scripts", "no"}, {"osc", "no"}, {"ytdl", "no"},
        {"load-stats-overlay", "no"}, {"load-osd-console", "no"}, {"load-auto-profiles", "no"},
        {"terminal", "no"}, {"input-default-bindings", "no"}, {"input-vo-keyboard", "no"},
        {"osd-level", "0"}, {"idle", "yes"},
        // A finished file stays loaded, so "position 0, then play" restarts it.
        {"keep-open", "yes"},
        // ... without pausing itself there: that pause can land after the next
        // file's unpause and leave it stalled at its start.
        {"keep-open-pause", "no"},
        // Gapless audio signals the end early and loses the end of a replayed short file.
        {"gapless-audio", "no"},
        // Without a sound device, audio files still play (silently) and end on time.
        {"audio-fallback-to-null", "yes"},
        // Decoding is in software: load no hardware-decoding interop (libmpv
        // would load every one, CUDA's among them, when video output starts).
        {"gpu-hwdec-interop", "no"},
        // Frames are drawn on the GUI thread: a render must not wait there for
        // the frame's display time (by default up to 50 ms a frame).
        {"video-timing-offset", "0"},
        {"vo", options.videoOutput},
    };
    if (!options.audioOutput.isEmpty())
        list.append({"ao", options.audioOutput});
    return list;
}

QWidget *MpvEngine::createSurface()
{
    if (!m_core.isAvailable() || m_options.videoOutput != "libmpv") {
        m_outputReady = true;
        return new SwVideoSurface(nullptr);
    }
    if (!useOpenGL()) {
        m_outputReady = true;
        return new SwVideoSurface(&m_core);
    }
    auto *surface = new GlVideoSurface(m_core);
    connect(surface, &GlVideoSurface::ready, this, &MpvEngine::outputReady);
    connect(surface, &GlVideoSurface::failed, this, &MpvEngine::fallBackToSoftware);
    return surface;
}

bool MpvEngine::useOpenGL() const
{
    if (m_options.surface != Surface::Automatic)
        return m_options.surface == Surface::OpenGL;
    // Native OpenGL windows cannot work on these platforms.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1StringView("offscreen") || platform == QLatin1StringView("minimal"))
        return false;
    QOpenGLContext probe;
    return probe.create();
}

void MpvEngine::fallBackToSoftware(const QString &reason)
{
    qWarning("%s; drawing video in software instead.", qPrintable(reason));
    auto *surface = new SwVideoSurface(&m_core);
    surface->setVideoActive(m_videoActive);
    m_control->setSurface(surface);
    outputReady();
}

void MpvEngine::outputReady()
{
    m_outputReady = true;
    if (!m_pendingLoad.isEmpty())
        load(std::exchange(m_pendingLoad, {}));
}

QWidget *MpvEngine::videoWidget() { return m_control; }

void MpvEngine::setVideoActive(bool active)
{
    m_videoActive = active;
    if (auto *surface = dynamic_cast<VideoSurface *>(m_control ? m_control->surface() : nullptr))
        surface->setVideoActive(active);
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
    const QByteArray argument = m_midi.route(target);
    if (m_outputReady)
        load(argument);
    else
        m_pendingLoad = argument;
}

void MpvEngine::beginOpen(const QString &path)
{
    ++m_generation;
    m_fileName = path;
    m_failed = false;
    m_firstEntry = m_lastEntry = -1;
    m_position = m_duration = 0;
    m_pendingLoad.clear();
    emit loadedChanged();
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
    m_position = m_duration = 0;
    if (m_fileName.isEmpty())
        return;
    m_fileName.clear();
    emit loadedChanged();
}

MediaEngine::PlayResult MpvEngine::play()
{
    if (!m_core.isAvailable() || m_fileName.isEmpty() || m_failed)
        return PlayResult::Failed;
    m_core.setFlag("pause", false);
    return PlayResult::Ok;
}

void MpvEngine::pause()
{
    if (!m_fileName.isEmpty())
        m_core.setFlag("pause", true);
}

void MpvEngine::stop()
{
    ++m_generation; // late news of the file that was open is ignored
    m_pendingLoad.clear();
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
    m_position = std::max(0.0, s);
    const QByteArray target = seconds(m_position);
    m_core.command({"seek", target.constData(), "absolute"});
    noteTimeChange();
}

void MpvEngine::noteTimeChange()
{
    if (!m_timeTimer.isActive())
        m_timeTimer.start();
}

void MpvEngine::setMuted(bool muted)
{
    m_muted = muted;
    m_core.setFlag("mute", muted);
}

void MpvEngine::setDisplaySize(DisplaySize size)
{
    if (size == DisplaySize::FullScreen) {
        setFullScreen(true);
        return;
    }
    m_zoom = size;
    applyZoom();
}

void MpvEngine::applyZoom()
{
    const DisplaySize shown = m_control && m_control->isFullScreen() ? DisplaySize::Fit : m_zoom;
    m_core.setString("video-unscaled", shown == DisplaySize::Fit ? "no" : "yes");
    const char *zoom = shown == DisplaySize::Half ? "-1" : shown == DisplaySize::Double ? "1" : "0";
    m_core.setString("video-zoom", zoom); // a power of two
}

void MpvEngine::setStartPosition(double s) { m_startPosition = std::max(0.0, s); }

void MpvEngine::setLoopFile(bool loop) { m_core.setString("loop-file", loop ? "inf" : "no"); }

void MpvEngine::setFullScreen(bool fullScreen)
{
    if (m_control)
        m_control->setFullScreen(fullScreen);
}
