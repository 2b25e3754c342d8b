#pragma once

#include "mediacontrol.h"
#include "mediaengine.h"
#include "midi/midiprotocol.h"
#include "mpvcore.h"

#include <QPointer>
#include <QTimer>

// The media engine over libmpv. Its video area (videoWidget()) is a
// MediaControl; the video is drawn with OpenGL where the platform has it and
// with mpv's software renderer elsewhere.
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
//  - With the OpenGL surface, mpv's video output exists only once the control
//    has been shown; a file opened before that starts when it is shown.
// If libmpv cannot be started, isAvailable() is false, unavailableReason()
// says why, every call is harmless, play() returns Failed and openFile()
// reports openFailed().
class MpvEngine final : public MediaEngine
{
    Q_OBJECT

public:
    enum class Surface { Automatic, OpenGL, Software };
    struct Options
    {
        QByteArray videoOutput = "libmpv"; // "null" draws nothing (tests without pictures)
        QByteArray audioOutput;            // empty: mpv's choice; "null" plays silently
        Surface surface = Surface::Automatic;
    };

    explicit MpvEngine(QObject *parent = nullptr);
    explicit MpvEngine(const Options &options, QObject *parent = nullptr);
    ~MpvEngine() override;

    bool isAvailable() const { return m_core.isAvailable(); }
    QString unavailableReason() const { return m_core.errorString(); }
    MediaControl *control() const { return m_control; }
    // The engine's own MIDI source (tests check that no path reaches it).
    const MidiProtocol &midiProtocol() const { return m_midi; }

    void openFile(const QString &path) override;
    PlayResult play() override;
    void pause() override;
    void stop() override;
    QString fileName() const override { return m_fileName; }
    void unload() override { stop(); }
    void setPosition(double seconds) override;
    double position() const override { return m_fileName.isEmpty() ? 0 : m_position; }
    double duration() const override { return m_fileName.isEmpty() ? 0 : m_duration; }
    bool isMuted() const override { return m_muted; }
    void setMuted(bool muted) override;
    void setDisplaySize(DisplaySize size) override;
    void setStartPosition(double seconds) override;
    void setLoopFile(bool loop) override;
    void setAutoRewind(bool rewind) override { m_autoRewind = rewind; }
    void setFullScreen(bool fullScreen) override;
    QWidget *videoWidget() override;

private:
    static QList<MpvCore::Option> coreOptions(const Options &options);
    QWidget *createSurface();
    bool useOpenGL() const;
    void fallBackToSoftware(const QString &reason);
    void outputReady();
    void setVideoActive(bool active);
    void applyZoom();

    void beginOpen(const QString &path);
    void load(const QByteArray &argument);
    void failLater(const QString &reason);
    void fail(const QString &reason);
    void clearFile();
    void noteTimeChange();

    void handleEvent(const mpv_event &event);
    void handleReply(const mpv_event &event);
    void handleEndFile(const mpv_event_end_file &end);
    void handleProperty(const mpv_event_property &property);
    void reachedEnd();
    bool isCurrent(qint64 entryId) const;

    Options m_options;
    MidiProtocol m_midi; // before the core, which calls it until destroyed
    MpvCore m_core;
    QPointer<MediaControl> m_control;
    bool m_outputReady = false;
    bool m_videoActive = false; // mpv's video output shows a picture
    QByteArray m_pendingLoad; // a loadfile waiting for the video output

    QString m_fileName;
    quint64 m_generation = 0;   // counts opens and stops; tags each loadfile
    qint64 m_firstEntry = -1;   // mpv's playlist entries of the current open
    qint64 m_lastEntry = -1;
    qint64 m_startedEntry = -1; // the entry mpv started last
    bool m_failed = false;
    bool m_fileLoaded = false;  // mpv has opened the entry it started last
    double m_position = 0;
    double m_duration = 0;
    QTimer m_timeTimer;

    bool m_muted = false;
    bool m_autoRewind = false;
    double m_startPosition = 0;
    DisplaySize m_zoom = DisplaySize::Fit;
};
