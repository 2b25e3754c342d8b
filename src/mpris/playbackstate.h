#pragma once

#include "mpris/mpriscontrols.h"

#include <QObject>

class MediaEngine;
class PlayModes;

// Whether the window plays, is paused or stopped, as media controls show it.
// The engine does not report pause, so it is followed here: Stopped while
// nothing is loaded; Paused after Pause, and once a file has played to its end
// with nothing opened after it (the engine holds it there); Playing after Play
// and whenever a file is loaded.
//
// Construct it before anything that acts on the engine's endOfStream(), so it
// sees a file's end before the next file is opened.
class PlaybackState final : public QObject
{
    Q_OBJECT

public:
    enum class Status { Stopped, Paused, Playing };

    PlaybackState(MediaEngine &engine, const PlayModes &modes, const MprisControls &controls,
                  QObject *parent = nullptr);

    Status status() const;
    // Counts the files loaded, so each one is a track of its own.
    quint64 track() const { return m_track; }

signals:
    void changed();

private:
    void setPaused(bool paused);
    void loaded();
    void ended();

    MediaEngine &m_engine;
    const PlayModes &m_modes;
    bool m_paused = false;
    quint64 m_track = 0;
};
