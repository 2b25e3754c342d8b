#include "mediaengine.h"

void MediaEngine::setPlaybackState(PlaybackState state)
{
    if (state == m_playbackState)
        return;
    m_playbackState = state;
    emit playbackStateChanged(state);
}

void MediaEngine::setFullScreenState(bool fullScreen)
{
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    emit fullScreenChanged(fullScreen);
}
