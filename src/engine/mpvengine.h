#pragma once

#include "mediaengine.h"
#include "midi/midiprotocol.h"
#include "mpvcore.h"
#include "mpvloadhook.h"
#include "mpvstreamstate.h"
#include "playbackclock.h"
#include "videooutput.h"

#include <QHash>
#include <QTimer>

#include <memory>
#include <mutex>

// The media engine over libmpv. Its video goes out through videoOutput(),
// which the video area draws with OpenGL or with mpv's software renderer.
//
// Choices this engine makes where the interface leaves them open:
//  - fileName() reads the path given to openFile() until the file turns out
//    not to open; when openFailed() is emitted it reads "" (nothing is
//    loaded), so a later Play opens the entry afresh. play() returns Failed
//    from the moment the failure is known. Paths refused without asking mpv
//    (empty, a folder, a missing file, a pipe or device, an address other
//    than http/https) are reported the same way, from the event loop, never
//    from inside openFile().
//  - stop() unloads the file (fileName() reads ""), like unload().
//  - setStartPosition() applies to every file opened after it, until changed.
//  - While in full screen the video is fitted to the screen; the display size
//    chosen before applies again when full screen ends.
//  - A web address plays through mpv's own network threads: nothing here
//    waits for the network. It may reach only http and https (a redirect
//    elsewhere, or an entry of a web playlist naming a local file, fails).
//  - Hardware decoding applies to the OpenGL surface only (VA-API through
//    EGL); the software surface and the "null" output decode in software.
//  - With the "libmpv" video output a file with video starts its video only
//    once the video area has made its render context (asked for by
//    VideoOutput::contextWanted(); with OpenGL once the area is shown).
// If libmpv cannot be started, isAvailable() is false, unavailableReason()
// says why, every call is harmless, play() returns Failed and openFile()
// reports openFailed().
class MpvEngine final : public MediaEngine
{
    Q_OBJECT

public:
    struct Options
    {
        QByteArray videoOutput = "libmpv"; // "null" draws nothing (tests without pictures)
        QByteArray audioOutput;            // empty: mpv's choice; "null" plays silently
    };

    explicit MpvEngine(QObject *parent = nullptr);
    explicit MpvEngine(const Options &options, QObject *parent = nullptr);
    ~MpvEngine() override;

    bool isAvailable() const { return m_core.isAvailable(); }
    QString unavailableReason() const { return m_core.errorString(); }
    // The engine's own MIDI source (tests check that no path reaches it).
    const MidiProtocol &midiProtocol() const { return m_midi; }

    void openFile(const QString &path) override;
    PlayResult play() override;
    void pause() override;
    void stop() override;
    QString fileName() const override { return m_fileName; }
    void unload() override { stop(); }
    void setPosition(double seconds) override;
    double position() const override;
    double duration() const override { return m_fileName.isEmpty() || m_stream.isLive() ? 0 : m_duration; }
    bool isMuted() const override { return m_muted; }
    void setMuted(bool muted) override;
    void setDisplaySize(DisplaySize size) override;
    void setStartPosition(double seconds) override;
    void setLoopFile(bool loop) override;
    void setAutoRewind(bool rewind) override { m_autoRewind = rewind; }
    void setFullScreen(bool fullScreen) override;
    VideoOutput *videoOutput() override { return m_video.get(); }
    QList<Track> tracks() const override { return m_tracks; }
    void selectTrack(Track::Kind kind, qint64 id) override;
    void addSubtitles(const QString &path) override;
    QList<Chapter> chapters() const override { return m_chapters; }
    void saveScreenshot(const QString &path) override;
    void showText(const QString &text, int milliseconds) override;

protected:
    void applyVolume(int percent) override;
    void applyHardwareDecoding(bool enabled) override;
    void applySpeed(double factor) override;
    void applyAbLoop(const AbLoop &loop) override;
    void applyDelays(double audioSeconds, double subtitleSeconds) override;

private:
    // Mark the reply ids of sub-add and screenshot-to-file; loadfile's are
    // the open's generation.
    static constexpr quint64 kSubtitlesReply = quint64(1) << 62;
    static constexpr quint64 kScreenshotReply = quint64(1) << 61;
    // Marks the reply to the question where playback restarted, with m_restarts.
    static constexpr quint64 kPositionReply = quint64(1) << 60;

    static QList<MpvCore::Option> coreOptions(const Options &options);
    void applyZoom();
    // While scaled to the screen (full screen) the picture is drawn, black,
    // also without video, so that text shows there.
    void applyPictureWithoutVideo();

    void beginOpen(const QString &path);
    void load(const QByteArray &argument);
    void lookIntoThenLoad(const MpvPath &target);
    void loadLookedInto();
    void failLater(const QString &reason);
    void failStreamLater(const QString &reason);
    void fail(const QString &reason);
    void clearFile();
    // An absolute seek, the clock going there at once.
    void seekTo(double position);
    void noteTimeChange();
    void setTracks(const QList<Track> &tracks);
    void handleSubtitlesReply(const mpv_event &event);
    void handleScreenshotReply(const mpv_event &event);
    void handlePositionReply(const mpv_event &event);
    void restarted();
    void setChapters(const QList<Chapter> &chapters);

    void handleEvent(const mpv_event &event);
    void handleReply(const mpv_event &event);
    void handleEndFile(const mpv_event_end_file &end);
    QString openError(const mpv_event_end_file &end) const;
    void handleProperty(const mpv_event_property &property);
    // What the current file's own properties say: its tags, chapters and picture.
    bool handleFileProperty(const mpv_event_property &property);
    // What a stream's own properties say: buffering, live.
    bool handleStreamProperty(const mpv_event_property &property);
    void streamStarted();
    void reachedEnd();
    bool isCurrent(qint64 entryId) const;

    Options m_options;
    MidiProtocol m_midi; // before the core, which calls it until destroyed
    MpvLoadHook m_loadHook{[this] { return m_midi.address(); }}; // every open passes it
    MpvCore m_core;
    // Null without the "libmpv" output; freed before the core, as mpv needs.
    std::unique_ptr<VideoOutput> m_video;

    QString m_fileName;
    quint64 m_generation = 0;   // counts opens and stops; tags each loadfile
    // What a thread looking into a file reaches the engine through, while it
    // lives, and what the latest look found.
    struct SniffGuard
    {
        explicit SniffGuard(MpvEngine *e) : engine(e) {}
        std::mutex mutex;
        MpvEngine *engine;
        quint64 generation = 0; // the open the look was for
        bool midi = false;
    };
    MpvPath m_lookedInto; // the file of the latest open being looked into
    std::shared_ptr<SniffGuard> m_sniffGuard = std::make_shared<SniffGuard>(this);
    qint64 m_firstEntry = -1;   // mpv's playlist entries of the current open
    qint64 m_lastEntry = -1;
    qint64 m_startedEntry = -1; // the entry mpv started last
    bool m_failed = false;
    bool m_atEnd = false; // the loaded file has played to its end and is held there
    bool m_fileLoaded = false;  // mpv has opened the entry it started last
    double m_duration = 0;
    MpvStreamState m_stream;
    PlaybackClock m_clock;
    quint64 m_restarts = 0; // seeks asked for and restarts heard: a late position reply is stale
    QTimer m_timeTimer;
    QList<Track> m_tracks;
    // The subtitle files sub-add is adding, by the reply id of the command.
    QHash<quint64, QString> m_subtitleRequests;
    quint64 m_lastSubtitleRequest = 0;
    QList<Chapter> m_chapters;
    // The pictures screenshot-to-file is writing, by the reply id of the command.
    QHash<quint64, QString> m_screenshotRequests;
    quint64 m_lastScreenshotRequest = 0;

    bool m_muted = false;
    bool m_autoRewind = false;
    double m_startPosition = 0;
    DisplaySize m_zoom = DisplaySize::Fit;
};
