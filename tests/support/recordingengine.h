#pragma once

#include "engine/mediaengine.h"

#include <QStringList>

// A media engine double for window tests: it records every call as a line
// ("openFile /a.mp3", "play", "setMuted true" …), reads back what was written,
// can be told to fail, and emits endOfStream() on demand. A screenshot is
// saved (an empty file written) while the file shows video, and fails otherwise.
class RecordingEngine final : public MediaEngine
{
    Q_OBJECT

public:
    using MediaEngine::MediaEngine;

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
    QList<Track> tracks() const override { return m_fileName.isEmpty() ? QList<Track>{} : m_tracks; }
    void selectTrack(Track::Kind kind, qint64 id) override;
    void addSubtitles(const QString &path) override;
    QList<Chapter> chapters() const override { return m_fileName.isEmpty() ? QList<Chapter>{} : m_chapters; }
    void saveScreenshot(const QString &path) override;
    void showText(const QString &text, int milliseconds) override;

    // What the tests look at and steer.
    QStringList calls;
    QStringList opened() const; // the paths passed to openFile, in order
    bool failPlay = false;       // play() returns Failed
    bool failOpen = false;       // openFile() loads nothing and emits openFailed
    QStringList unopenable;      // paths that fail to open as with failOpen
    // The loaded file plays to its end: it is held there, paused.
    void finishPlaying()
    {
        setPlaybackState(PlaybackState::Paused);
        emit endOfStream();
    }
    // The loaded file's length becomes known, as a playing engine reports it.
    void setDuration(double seconds)
    {
        m_duration = seconds;
        emit timeChanged(m_position, seconds);
    }
    // The loaded file has played on to this position (no seek, no call recorded).
    void playOnTo(double seconds)
    {
        m_position = seconds;
        emit timeChanged(seconds, m_duration);
    }
    // The loaded file's tags become known.
    void tagsRead(const Tags &tags) { setTags(tags); }
    // The loaded file turns out to show moving pictures, or not.
    void videoFound(bool playsVideo) { setPlaysVideo(playsVideo); }
    // The loaded file's chapters become known.
    void chaptersFound(const QList<Chapter> &chapters)
    {
        m_chapters = chapters;
        emit chaptersChanged();
    }

protected:
    void applyVolume(int percent) override;
    void applySpeed(double factor) override;
    void applyAbLoop(const AbLoop &loop) override;
    void applyDelays(double audioSeconds, double subtitleSeconds) override;

    // The loaded file's tracks, as a playing engine reports them.
    void setTracks(const QList<Track> &tracks)
    {
        m_tracks = tracks;
        emit tracksChanged();
    }

private:
    void record(const QString &call) { calls.append(call); }
    void clearFile();

    QString m_fileName;
    double m_position = 0;
    double m_duration = 0;
    bool m_muted = false;
    QList<Track> m_tracks;
    QList<Chapter> m_chapters;
};
