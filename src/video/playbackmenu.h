#pragma once

#include <QObject>

class MediaEngine;
class QAction;
class QMenu;
class SettingsStore;

// The video area's right-click menu's playback part, after the tracks: Speed
// (0.5× to 2×, the current one checked, faster / slower by kSpeedStep,
// normal), Chapters (title and start, the current one checked; disabled
// without chapters; next and previous), Screenshot (disabled without video),
// A-B loop, Audio delay and Subtitle delay (kDelayStep steps, reset, the value
// in the title) and "Keep speed for the next files" (kept in the settings
// store; off: a new file plays at 1×). The keys run the same actions.
// What each did is told() in a few words, for the position strip.
class PlaybackMenu final : public QObject
{
    Q_OBJECT

public:
    static constexpr double kSpeedStep = 1.1;
    static constexpr double kDelayStep = 0.1;

    struct Actions
    {
        QAction *faster, *slower, *normalSpeed;
        QAction *nextChapter, *previousChapter;
        QAction *screenshot; // enabled while the file shows moving pictures
        QAction *abLoop;     // enabled while a file is loaded
    };

    // Adds itself to menu each time it opens, after what the menu holds.
    PlaybackMenu(MediaEngine &engine, QMenu &menu, SettingsStore &store, QObject *parent = nullptr);

    const Actions &actions() const { return m_actions; }
    // The A-B loop's item's step: sets A, then B, then clears.
    void stepAbLoop();

    static QString speedText(double factor);

signals:
    void told(const QString &text);
    void screenshotChosen();

private:
    void addTo(QMenu &menu);
    void fillSpeed();
    void fillChapters();
    void fillDelays();
    void setSpeed(double factor);
    // Next (+1) or previous (-1), by the engine's rules; a chapter of the list.
    void stepChapter(int step);
    void goToChapter(int index);
    void changeDelay(bool subtitles, double seconds);
    void newFile();

    MediaEngine &m_engine;
    SettingsStore &m_store;
    Actions m_actions{};
    QMenu *m_speedMenu;
    QMenu *m_chapterMenu;
    QMenu *m_audioDelayMenu;
    QMenu *m_subtitleDelayMenu;
    QAction *m_keepSpeed;
};
