#pragma once

#include <QObject>

class PlaybackKeys;
class VolumeInput;
class WindowKeys;

// Every key of the window goes through this one application-wide filter,
// which hands it on in this order; the first that takes a key ends its way:
//  1. the volume's keys (VolumeInput: "*", "/", "0", "9");
//  2. the playback keys and commands (PlaybackKeys: Space, the arrows with
//     and without Shift or Ctrl, the speed, chapter, screenshot, loop, mute,
//     full screen and continue keys);
//  3. the menu keys (WindowKeys: F1, Alt+…, Ctrl+A/L/O/S), which act and
//     let the key go on to the focused control.
// The three take keys apart from one another, so the order only says who
// looks first. Keys the focused control keeps (a text field's, a button's
// Space, the list's own) each part leaves alone itself.
class KeyRouter final : public QObject
{
    Q_OBJECT

public:
    KeyRouter(VolumeInput &volume, PlaybackKeys &playback, WindowKeys &menus, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    VolumeInput &m_volume;
    PlaybackKeys &m_playback;
    WindowKeys &m_menus;
};
