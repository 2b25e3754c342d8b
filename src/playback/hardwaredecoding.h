#pragma once

#include <QObject>

class MediaEngine;
class SettingsStore;

// Whether video is decoded on the graphics hardware where the machine offers
// it (the engine falls back to software by itself): on unless the user turned
// it off, saved under "Video"/"HardwareDecoding" on each change.
class HardwareDecoding final : public QObject
{
    Q_OBJECT

public:
    HardwareDecoding(MediaEngine &engine, SettingsStore &store, QObject *parent = nullptr);

    // Applies the saved choice.
    void restore();
    void set(bool enabled);

private:
    MediaEngine &m_engine;
    SettingsStore &m_store;
};
