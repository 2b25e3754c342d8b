#pragma once

#include "engine/mediaengine.h"

#include <QStringList>
#include <QPointer>
#include <QWidget>

// A media engine double for window tests: it records every call as a line
// ("openFile /a.mp3", "play", "setMuted true" …), reads back what was written,
// can be told to fail, and emits endOfStream() on demand.
class RecordingEngine final : public MediaEngine
{
    Q_OBJECT

public:
    explicit RecordingEngine(QObject *parent = nullptr);
    ~RecordingEngine() override;

    void openFile(const QString &path) override;
    PlayResult play() override;
    void pause() override;
    void stop() override;
    QString fileName() const override { return m_fileName; }
    void unload() override;
    void setPosition(double seconds) override;
    double position() const override { return m_position; }
    double duration() const override { return m_duration; }
    bool isMuted() const override { return m_muted; }
    void setMuted(bool muted) override;
    void setDisplaySize(DisplaySize size) override;
    void setStartPosition(double seconds) override;
    void setLoopFile(bool loop) override;
    void setAutoRewind(bool rewind) override;
    void setFullScreen(bool fullScreen) override;
    QWidget *videoWidget() override { return m_widget; }

    // What the tests look at and steer.
    QStringList calls;
    QStringList opened() const; // the paths passed to openFile, in order
    bool failPlay = false;       // play() returns Failed
    bool failOpen = false;       // openFile() loads nothing and emits openFailed
    QStringList unopenable;      // paths that fail to open as with failOpen
    DisplaySize displaySize = DisplaySize::Fit;
    bool fullScreen = false;
    bool paused = false;
    void finishPlaying() { emit endOfStream(); }
    // The loaded file's length becomes known, as a playing engine reports it.
    void setDuration(double seconds)
    {
        m_duration = seconds;
        emit timeChanged(m_position, seconds);
    }

private:
    void record(const QString &call) { calls.append(call); }

    QPointer<QWidget> m_widget;
    QString m_fileName;
    double m_position = 0;
    double m_duration = 0;
    bool m_muted = false;
};
