/*
 * Stands in for a playing engine by keeping a small state (file name, position, chapters, muting)
 * and a log of calls. Overridden actions log first, even when they then fail or do nothing, so
 * tests see each request and not just its effect. Loading and unloading share one order:
 * announceLeaving() while the old file is still in place, then the reset, then the signals.
 * Nothing advances by itself; tests move playback on through the helpers in the header.
 */
#include "recordingengine.h"

#include <QFile>

namespace {
QString onOff(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

void RecordingEngine::openFile(const QString &path)
{
    record(QStringLiteral("openFile ") + path);
    announceLeaving();
    // The state is cleared before openFailed goes out, so its receivers already see no file
    // loaded.
    if (failOpen || unopenable.contains(path)) {
        clearFile();
        emit openFailed(path, QStringLiteral("cannot open"));
        return;
    }
    m_fileName = path;
    m_position = 0;
    m_chapters.clear();
    setTags({});
    setPlaysVideo(false);
    clearFileSettings();
    // Sent once name, position, tags and chapters fit the new file, and before playback is
    // reported.
    emit loadedChanged();
    setPlaybackState(PlaybackState::Playing);
}

MediaEngine::PlayResult RecordingEngine::play()
{
    record(QStringLiteral("play"));
    // The state stays as it was on failure; having no file loaded counts as one.
    if (failPlay || m_fileName.isEmpty())
        return PlayResult::Failed;
    setPlaybackState(PlaybackState::Playing);
    return PlayResult::Ok;
}

void RecordingEngine::pause()
{
    record(QStringLiteral("pause"));
    if (!m_fileName.isEmpty())
        setPlaybackState(PlaybackState::Paused);
}

void RecordingEngine::stop()
{
    record(QStringLiteral("stop"));
    announceLeaving();
    clearFile();
}

void RecordingEngine::unload()
{
    record(QStringLiteral("unload"));
    announceLeaving();
    clearFile();
}

void RecordingEngine::clearFile()
{
    m_position = 0;
    m_chapters.clear();
    setTags({});
    setPlaysVideo(false);
    clearFileSettings();
    // loadedChanged is sent only if a file was loaded, so stopping twice announces it once.
    if (!m_fileName.isEmpty()) {
        m_fileName.clear();
        emit loadedChanged();
    }
    setPlaybackState(PlaybackState::Stopped);
}

void RecordingEngine::setPosition(double seconds)
{
    record(QStringLiteral("setPosition %1").arg(seconds));
    if (m_fileName.isEmpty())
        return;
    // The value is taken as given, without limiting it to the duration.
    m_position = seconds;
    emit seeked(seconds);
}

void RecordingEngine::applyVolume(int percent)
{
    record(QStringLiteral("setVolume %1").arg(percent));
}

void RecordingEngine::applySpeed(double factor)
{
    record(QStringLiteral("setSpeed %1").arg(factor));
}

void RecordingEngine::applyAbLoop(const AbLoop &loop)
{
    // An unset end is written as a dash: a loop with only a at 2.5 logs "setAbLoop 2.5 -".
    const auto point = [](const std::optional<double> &p) { return p ? QString::number(*p) : QStringLiteral("-"); };
    record(QStringLiteral("setAbLoop %1 %2").arg(point(loop.a), point(loop.b)));
}

void RecordingEngine::applyDelays(double audioSeconds, double subtitleSeconds)
{
    record(QStringLiteral("setDelays %1 %2").arg(audioSeconds).arg(subtitleSeconds));
}

void RecordingEngine::setMuted(bool muted)
{
    record(QStringLiteral("setMuted ") + onOff(muted));
    m_muted = muted;
}

void RecordingEngine::setDisplaySize(DisplaySize size)
{
    // The size is logged as its enum number; TestWindow::fullScreenSwitches() looks for
    // "setDisplaySize 3", so reordering the enum affects it.
    record(QStringLiteral("setDisplaySize %1").arg(int(size)));
    if (size == DisplaySize::FullScreen)
        setScaledToScreen(true);
}

void RecordingEngine::setStartPosition(double seconds)
{
    record(QStringLiteral("setStartPosition %1").arg(seconds));
}

void RecordingEngine::setLoopFile(bool loop)
{
    record(QStringLiteral("setLoopFile ") + onOff(loop));
}

void RecordingEngine::setAutoRewind(bool rewind)
{
    record(QStringLiteral("setAutoRewind ") + onOff(rewind));
}

void RecordingEngine::setFullScreen(bool on)
{
    record(QStringLiteral("setFullScreen ") + onOff(on));
    setScaledToScreen(on);
}

// Derived from the log, so it includes paths that failed to open and forgets them when a test
// clears calls. The 9 skipped characters are "openFile " with its space.
QStringList RecordingEngine::opened() const
{
    QStringList paths;
    for (const QString &call : calls) {
        if (call.startsWith(QLatin1StringView("openFile ")))
            paths.append(call.mid(9));
    }
    return paths;
}

void RecordingEngine::selectTrack(Track::Kind kind, qint64 id)
{
    record(QStringLiteral("selectTrack %1 %2")
               .arg(kind == Track::Kind::Audio ? QStringLiteral("audio") : QStringLiteral("subtitle"))
               .arg(id));
}

void RecordingEngine::addSubtitles(const QString &path)
{
    record(QStringLiteral("addSubtitles ") + path);
}

void RecordingEngine::saveScreenshot(const QString &path)
{
    record(QStringLiteral("saveScreenshot ") + path);
    QFile file(path);
    // Without video the file is not even created; NewOnly also makes an existing file a failure.
    const bool saved = playsVideo() && file.open(QIODevice::NewOnly);
    // The outcome is settled now but signalled from the event loop, after the caller has returned.
    // With this as context, the call is dropped if the engine is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, path, saved] {
            if (saved)
                emit screenshotSaved(path);
            else
                emit screenshotFailed(path, QStringLiteral("no video"));
        },
        Qt::QueuedConnection);
}

void RecordingEngine::showText(const QString &text, int milliseconds)
{
    // The text is filled in last, so a "%1" inside it is not taken for a placeholder.
    record(QStringLiteral("showText %1 %2").arg(milliseconds).arg(text));
}
