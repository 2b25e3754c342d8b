/*
 * Merges the engine's state and load signals into changed(), raising the track count first so that
 * listeners read the new number.
 */
#include "mpris/playbackstate.h"

PlaybackState::PlaybackState(MediaEngine &engine, QObject *parent) : QObject(parent), m_engine(engine)
{
    connect(&engine, &MediaEngine::playbackStateChanged, this, &PlaybackState::changed);
    connect(&engine, &MediaEngine::loadedChanged, this, [this] {
        if (!m_engine.fileName().isEmpty())
            ++m_track;
        emit changed();
    });
}
