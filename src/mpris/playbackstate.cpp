#include "mpris/playbackstate.h"

#include "engine/mediaengine.h"
#include "playback/playmodes.h"

#include <QAbstractButton>
#include <QAction>

PlaybackState::PlaybackState(MediaEngine &engine, const PlayModes &modes, const MprisControls &controls,
                             QObject *parent)
    : QObject(parent), m_engine(engine), m_modes(modes)
{
    connect(&m_engine, &MediaEngine::loadedChanged, this, &PlaybackState::loaded);
    connect(&m_engine, &MediaEngine::openFailed, this, &PlaybackState::changed);
    connect(&m_engine, &MediaEngine::endOfStream, this, &PlaybackState::ended);

    const auto play = [this] { setPaused(false); };
    const auto pause = [this] { setPaused(!m_engine.fileName().isEmpty()); };
    connect(controls.itmplay, &QAction::triggered, this, play);
    connect(controls.cmdPlay, &QAbstractButton::clicked, this, play);
    connect(controls.itmPause, &QAction::triggered, this, pause);
    connect(controls.cmdPause, &QAbstractButton::clicked, this, pause);
}

PlaybackState::Status PlaybackState::status() const
{
    if (m_engine.fileName().isEmpty())
        return Status::Stopped;
    return m_paused ? Status::Paused : Status::Playing;
}

void PlaybackState::setPaused(bool paused)
{
    m_paused = paused;
    emit changed();
}

void PlaybackState::loaded()
{
    // A file that is opened starts playing; pause does not carry over.
    if (!m_engine.fileName().isEmpty())
        ++m_track;
    setPaused(false);
}

void PlaybackState::ended()
{
    // Repeat current file starts the same file again; otherwise the file stays
    // at its end unless the next one is opened, which reports loadedChanged.
    if (m_modes.mode() != PlayModes::Mode::RepeatCurrentFile)
        setPaused(true);
}
