/*
 * Keeps the engine, the mute button and the saved setting in step: both methods set the engine,
 * then emit muteShown, and only toggle() saves.
 */
#include "playback/mutecontrol.h"

#include "engine/mediaengine.h"
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"

MuteControl::MuteControl(MediaEngine &engine, SettingsStore &store, QObject *parent)
    : QObject(parent), m_engine(engine), m_store(store)
{
}

void MuteControl::restoreMute()
{
    const bool muted = m_store.read(settingskeys::sound, settingskeys::mute) == settingskeys::muteOn;
    m_engine.setMuted(muted);
    emit muteShown(muted);
}

void MuteControl::toggle()
{
    m_engine.setMuted(!m_engine.isMuted());
    // Read back from the engine, so the button and the setting show what it really holds.
    const bool muted = m_engine.isMuted();
    emit muteShown(muted);
    m_store.write(settingskeys::sound, settingskeys::mute, muted ? settingskeys::muteOn : settingskeys::muteOff);
    m_store.saveSoon(); // on disk at once: a crash keeps it
}
