#pragma once

#include <QObject>

class MediaEngine;
class SettingsStore;

// The volume level, 0-100 %, on top of mute: held by the engine, changed in
// steps (the wheel, the volume keys) or set outright (the media controls),
// and saved under "Sound"/"Volume" on each change.
class VolumeControl final : public QObject
{
    Q_OBJECT

public:
    static constexpr int kStepPercent = 5;

    VolumeControl(MediaEngine &engine, SettingsStore &store, QObject *parent = nullptr);

    // Applies the saved level; a value that is not a whole number from 0 to
    // 100 gives the default (100).
    void getVolumeFromReg();
    // Louder (steps > 0) or softer by that many steps, held to 0-100.
    void step(int steps);
    void setLevel(int percent);
    int level() const;

signals:
    // After each step or setting, also one held at 0 or 100: what to show.
    void levelShown(int percent, bool muted);

private:
    MediaEngine &m_engine;
    SettingsStore &m_store;
};
