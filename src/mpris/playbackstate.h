#pragma once

#include "engine/mediaengine.h"

#include <QObject>

// Whether the player plays, is paused or stopped, as media controls show it:
// the engine's own playback state; and a count of the files loaded, so each
// one is a track of its own.
class PlaybackState final : public QObject
{
    Q_OBJECT

public:
    using Status = MediaEngine::PlaybackState;

    explicit PlaybackState(MediaEngine &engine, QObject *parent = nullptr);

    Status status() const { return m_engine.playbackState(); }
    quint64 track() const { return m_track; }

signals:
    void changed();

private:
    MediaEngine &m_engine;
    quint64 m_track = 0;
};
