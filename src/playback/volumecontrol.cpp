/*
 * Moves the volume level between the settings store and the engine, which holds the current level:
 * step() ends in setLevel(), and what the engine then reports is what gets saved and shown.
 */
#include "playback/volumecontrol.h"

#include "engine/mediaengine.h"
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"

#include <algorithm>

namespace sk = settingskeys;

VolumeControl::VolumeControl(MediaEngine &engine, SettingsStore &store, QObject *parent)
    : QObject(parent), m_engine(engine), m_store(store)
{
}

void VolumeControl::getVolumeFromReg()
{
    bool ok = false;
    const int saved = m_store.read(sk::sound, sk::volume).toInt(&ok);
    m_engine.setVolume(ok && saved >= 0 && saved <= MediaEngine::kMaxVolume ? saved : sk::defaultVolume);
}

int VolumeControl::level() const { return m_engine.volume(); }

void VolumeControl::step(int steps)
{
    // Steps far beyond the range cannot overflow: the level is held first.
    const int bounded = std::clamp(steps, -MediaEngine::kMaxVolume, MediaEngine::kMaxVolume);
    setLevel(level() + bounded * kStepPercent);
}

void VolumeControl::setLevel(int percent)
{
    // The level is read back after it is set, so the store and the signal carry what took effect,
    // not what was asked for. An unchanged level writes nothing but is still announced.
    const int before = level();
    m_engine.setVolume(percent);
    if (level() != before) {
        m_store.write(sk::sound, sk::volume, QString::number(level()));
        m_store.saveSoon(); // on disk at once: a crash keeps it
    }
    emit levelShown(level(), m_engine.isMuted());
}
