/*
 * Hands the hardware decoding choice to the engine and saves it, so that restore() can apply what
 * set() wrote.
 */
#include "playback/hardwaredecoding.h"

#include "engine/mediaengine.h"
#include "storage/settingskeys.h"
#include "storage/settingsstore.h"

namespace sk = settingskeys;

HardwareDecoding::HardwareDecoding(MediaEngine &engine, SettingsStore &store, QObject *parent)
    : QObject(parent), m_engine(engine), m_store(store)
{
}

void HardwareDecoding::restore()
{
    // Anything other than the saved off value turns it on.
    m_engine.setHardwareDecoding(m_store.read(sk::video, sk::hardwareDecoding) != sk::hardwareDecodingOff);
}

void HardwareDecoding::set(bool enabled)
{
    m_engine.setHardwareDecoding(enabled);
    m_store.write(sk::video, sk::hardwareDecoding, enabled ? sk::hardwareDecodingOn : sk::hardwareDecodingOff);
}
