#pragma once

#include <QObject>

class MediaEngine;
class SettingsStore;

// The mute state: held by the engine, shown by the mute button's picture
// (the window connects muteShown), saved under "Sound"/"Mute" on each toggle.
class MuteControl final : public QObject
{
    Q_OBJECT

public:
    MuteControl(MediaEngine &engine, SettingsStore &store, QObject *parent = nullptr);

    // Applies the saved state: exactly "On" mutes, anything else does not.
    void restoreMute();
    // The mute button: inverts the engine's state and saves what it reports.
    void toggle();

signals:
    void muteShown(bool muted);

private:
    MediaEngine &m_engine;
    SettingsStore &m_store;
};
