#pragma once

#include <QObject>

class MediaEngine;
class PlaybackKeys;
class PlaybackMenu;
class PositionStrip;
class PresentationState;
class QAbstractButton;
class QAction;
class ResumeKeeper;
class ResumeStore;
class Screenshots;
class SettingsStore;
class TrackMenu;

// The everyday commands beside what the menus define: continuing where a
// file was left, speed, chapters, screenshots, the A-B loop, the delays, and
// the keys users know for them and for mute and full screen. It puts them in
// the video area's right-click menu and the keys, and what each did in the
// position strip.
class PlaybackCommands final : public QObject
{
    Q_OBJECT

public:
    // What the window hands over: its own controls the keys run.
    struct Window
    {
        TrackMenu *videoMenu;
        PositionStrip *strip;
        QAbstractButton *muteButton;
        PresentationState *presentation;
    };

    PlaybackCommands(MediaEngine &engine, SettingsStore &store, const Window &window, QObject *parent = nullptr);
    ~PlaybackCommands() override;

    // Adds the keys: ] [ Backspace, Ctrl+PgDn/PgUp, s, l, m, f, Ctrl+R.
    void bindKeys(PlaybackKeys &keys);

    ResumeKeeper &resume() { return *m_keeper; }

private:
    void showOffer();
    void toggleFullScreen();

    MediaEngine &m_engine;
    Window m_window;
    ResumeStore *m_positions;
    ResumeKeeper *m_keeper;
    PlaybackMenu *m_menu;
    Screenshots *m_screenshots;
};
