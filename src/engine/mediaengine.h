#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class VideoOutput;

// The media engine the window plays through. The window knows only this
// interface; the program hands it the libmpv engine, window tests a recording
// double.
//
// What callers rely on:
//  1. openFile() loads the path and starts playing it; nobody follows it with play().
//  2. Right after openFile(), fileName() reads the path that was opened.
//  3. fileName() reads "" when nothing is loaded; unload() makes it so.
//  4. pause() keeps the file loaded and play() resumes it. play() returns
//     PlayResult::Failed (the caller tells it apart) when there is nothing it can play.
//  5. setPosition(0) followed by play() restarts the loaded file from its beginning.
//  6. endOfStream() is emitted once each time a played file reaches its end,
//     also after such a restart.
//  7. setDisplaySize(): Normal with "100%", Half with "50%", Double with "200%",
//     FullScreen, Fit with "Fit to size".
//  8. isMuted() reads back the state last written with setMuted().
//  9. stop() ends playback and unloads the file, as unload() does: fileName()
//     reads "" and play() returns Failed until the next openFile().
// 10. When a file turns out not to open, openFailed() is emitted; from then
//     on fileName() reads "" and play() returns Failed.
// 11. playbackState() is Playing after openFile() and after a play() that
//     returns Ok; Paused after pause() while a file is loaded and when a
//     played file reaches its end (before endOfStream() is emitted); Stopped
//     while nothing is loaded. playbackStateChanged() is emitted on each change.
// 12. setFullScreen(true) and setDisplaySize(FullScreen) scale the picture to
//     fit the area it is drawn in, whatever the zoom, until setFullScreen(false)
//     brings the zoom back; isScaledToScreen() reads it back. This is scaling
//     only: whether the window is full screen is the window's own state.
// 13. tracks() lists the loaded file's audio and subtitle tracks, from what
//     the engine last heard (it never waits for it); tracksChanged() is
//     emitted when the list or a selection changes, and it is empty while
//     nothing is loaded. selectTrack() picks a track of a kind, or with
//     Track::none no subtitles; the change shows in tracks() once made.
//     addSubtitles() adds an external subtitle file to the loaded file and
//     shows it; one that cannot be added is reported by subtitlesFailed().
// 14. volume() reads back the level last given to setVolume(), held to 0-100
//     (per cent); volumeChanged() is emitted on each change. Mute is apart
//     from it: a muted engine keeps its level.
// 15. setPosition() on a loaded file emits seeked() with the position it goes
//     to, whoever asked for it; with nothing loaded it does nothing.
// 16. tags() holds the loaded file's title, artist and album where its tags
//     name them (empty otherwise, and while nothing is loaded); tagsChanged()
//     is emitted when they change.
// 17. playsVideo() is true while the loaded file shows moving pictures (not
//     for audio alone, nor a still picture such as cover art);
//     playsVideoChanged() is emitted on each change.
// 18. A stream (an http or https address) may be live: its duration() is 0,
//     its position the time it has played. While it waits for data
//     bufferingPercent() reads how far the wait is (0-100), -1 otherwise;
//     bufferingChanged() is emitted on each change. A radio's stream title
//     (or its station's name) is its tags' title where no title tag is given.
// 19. setHardwareDecoding() lets the engine decode video on the graphics
//     hardware where the machine offers it safely; it falls back to
//     software by itself. Off by default.
// 20. speed() reads back the factor last given to setSpeed(), held to
//     kMinSpeed-kMaxSpeed (1 at first); speedChanged() is emitted on each
//     change. It stays for the files opened after it; the pitch is kept.
// 21. chapters() lists the loaded file's chapters in order of their start,
//     from what the engine last heard; chaptersChanged() is emitted when the
//     list changes, and it is empty while nothing is loaded.
//     currentChapter() is the last one started at position(), -1 before the
//     first or without chapters. goToChapter(+1) seeks to the next chapter's
//     start; goToChapter(-1) to the current one's start, or to the one before
//     within kChapterRestartSeconds of the current one's start. Each returns
//     the chapter it went to, -1 (no seek) where there is none.
// 22. saveScreenshot() writes the video frame shown, at the video's own size
//     with its subtitles, as a picture file at an absolute path (its suffix
//     names the format); screenshotSaved() or screenshotFailed() follows,
//     from the event loop. Without moving pictures it fails.
// 23. abLoop() reads back the points given to setAbLoop(); with both set,
//     playback goes back to A each time it reaches B (B before A is taken
//     the other way round). abLoopChanged() is emitted on each change.
// 24. audioDelay() and subtitleDelay() read back what was set, in seconds
//     (positive: later); delaysChanged() is emitted on each change.
// 25. The A-B loop and both delays belong to the loaded file: openFile(),
//     stop() and unload() clear them (with their signals).
// 26. Before a loaded file goes (openFile() of the next, stop(), unload()),
//     fileLeaving() is emitted with its path, position and duration, while
//     fileName() and position() still read them. A file that failed to open
//     was never loaded and leaves without it.
// 27. showText() draws a line of text over the picture for the time given,
//     into the video itself, so it shows wherever the picture does (in full
//     screen too); a new text replaces the one shown. The text is shown as
//     written: nothing in it is read as markup or expanded. While the
//     picture is scaled to the screen (setFullScreen(true)) it shows, over
//     black, also while no video plays.
// A path the engine cannot open never ends the program: the engine reports it
// through play()'s result and openFailed().
class MediaEngine : public QObject
{
    Q_OBJECT

public:
    enum class PlayResult { Ok, Failed };
    enum class DisplaySize { Normal = 0, Half = 1, Double = 2, FullScreen = 3, Fit = 4 };
    enum class PlaybackState { Stopped, Playing, Paused };
    struct Tags
    {
        QString title, artist, album;
        bool operator==(const Tags &) const = default;
    };
    static constexpr int kMaxVolume = 100;
    static constexpr double kMinSpeed = 0.25;
    static constexpr double kMaxSpeed = 4;
    static constexpr double kChapterRestartSeconds = 1;

    struct Chapter
    {
        QString title;    // may be empty
        double start = 0; // seconds
        bool operator==(const Chapter &) const = default;
    };
    // A-B loop points in seconds; unset while not chosen.
    struct AbLoop
    {
        std::optional<double> a, b;
        bool operator==(const AbLoop &) const = default;
    };

    // An audio or subtitle track of the loaded file.
    struct Track
    {
        enum class Kind { Audio, Subtitle };
        static constexpr qint64 none = 0; // selectTrack's "no subtitles"
        Kind kind = Kind::Audio;
        qint64 id = none;  // the engine's number, from 1 within its kind
        QString title;     // may be empty
        QString language;  // as the file tags it ("eng", "de" …), may be empty
        bool selected = false;
        bool external = false; // loaded from a file of its own
        bool operator==(const Track &) const = default;
    };

    using QObject::QObject;
    ~MediaEngine() override = default;

    virtual void openFile(const QString &path) = 0;
    virtual PlayResult play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;

    virtual QString fileName() const = 0;
    virtual void unload() = 0;

    // Seconds from the start of the loaded file.
    virtual void setPosition(double seconds) = 0;
    virtual double position() const = 0;
    // Length of the loaded file in seconds, 0 when unknown or nothing is loaded.
    virtual double duration() const = 0;

    virtual bool isMuted() const = 0;
    virtual void setMuted(bool muted) = 0;

    virtual void setDisplaySize(DisplaySize size) = 0;

    // Where the next opened file starts, in seconds (Stop writes 0).
    virtual void setStartPosition(double seconds) = 0;
    // Whether the engine itself loops the loaded file (Stop writes false;
    // the play modes of the window do their own repeating).
    virtual void setLoopFile(bool loop) = 0;
    // Whether a file that ends goes back to its start, paused (Stop writes false).
    virtual void setAutoRewind(bool rewind) = 0;
    // How the picture is scaled while the window shows it full screen.
    virtual void setFullScreen(bool fullScreen) = 0;
    bool isScaledToScreen() const { return m_scaledToScreen; }

    PlaybackState playbackState() const { return m_playbackState; }

    virtual QList<Track> tracks() const = 0;
    virtual void selectTrack(Track::Kind kind, qint64 id) = 0;
    virtual void addSubtitles(const QString &path) = 0;
    int volume() const { return m_volume; }
    void setVolume(int percent);

    double speed() const { return m_speed; }
    void setSpeed(double factor);

    virtual QList<Chapter> chapters() const = 0;
    int currentChapter() const;
    int goToChapter(int step);

    virtual void saveScreenshot(const QString &path) = 0;

    const AbLoop &abLoop() const { return m_abLoop; }
    void setAbLoop(const AbLoop &loop);
    double audioDelay() const { return m_audioDelay; }
    double subtitleDelay() const { return m_subtitleDelay; }
    void setAudioDelay(double seconds);
    void setSubtitleDelay(double seconds);

    virtual void showText(const QString &text, int milliseconds) = 0;

    const Tags &tags() const { return m_tags; }
    bool playsVideo() const { return m_playsVideo; }
    int bufferingPercent() const { return m_bufferingPercent; }

    void setHardwareDecoding(bool enabled);
    bool hardwareDecoding() const { return m_hardwareDecoding; }

    // What the video area draws through; null when the engine shows no video.
    virtual VideoOutput *videoOutput() { return nullptr; }

signals:
    void endOfStream();
    // The file opened last could not be opened or played.
    void openFailed(const QString &path, const QString &reason);
    // Position or duration moved; emitted as each second of a playing file
    // is reached, and soon after a seek, a pause or a new duration.
    void timeChanged(double position, double duration);
    // Something was loaded or unloaded (fileName() changed).
    void loadedChanged();
    void playbackStateChanged(MediaEngine::PlaybackState state);
    void tracksChanged();
    void subtitlesFailed(const QString &path, const QString &reason);
    void volumeChanged(int percent);
    void seeked(double seconds);
    void tagsChanged();
    void playsVideoChanged(bool playsVideo);
    void bufferingChanged(int percent);
    void speedChanged(double factor);
    void chaptersChanged();
    void screenshotSaved(const QString &path);
    void screenshotFailed(const QString &path, const QString &reason);
    void abLoopChanged();
    void delaysChanged();
    void fileLeaving(const QString &path, double position, double duration);

protected:
    // Each emits its signal when the value changes.
    void setPlaybackState(PlaybackState state);
    void setTags(const Tags &tags);
    void setPlaysVideo(bool playsVideo);
    void setBufferingPercent(int percent);
    void setScaledToScreen(bool scaled) { m_scaledToScreen = scaled; }
    // Gives the level, already held to 0-100, to the sound output.
    virtual void applyVolume(int percent) = 0;
    // Decodes on the hardware from now on, or not; an engine that decodes
    // one way only ignores it.
    virtual void applyHardwareDecoding(bool /*enabled*/) {}
    // Emits fileLeaving() for the loaded file, if any (rule 26).
    void announceLeaving();
    // Clears what belongs to the loaded file alone (rule 25).
    void clearFileSettings();
    // Give the new value, already checked, to the player.
    virtual void applySpeed(double factor) = 0;
    virtual void applyAbLoop(const AbLoop &loop) = 0;
    virtual void applyDelays(double audioSeconds, double subtitleSeconds) = 0;

private:
    void setDelay(double &delay, double seconds);

    PlaybackState m_playbackState = PlaybackState::Stopped;
    bool m_scaledToScreen = false;
    int m_volume = kMaxVolume;
    Tags m_tags;
    bool m_playsVideo = false;
    int m_bufferingPercent = -1;
    bool m_hardwareDecoding = false;
    double m_speed = 1;
    AbLoop m_abLoop;
    double m_audioDelay = 0;
    double m_subtitleDelay = 0;
};
