#include "mediaengine.h"

#include <algorithm>

void MediaEngine::setPlaybackState(PlaybackState state)
{
    if (state == m_playbackState)
        return;
    m_playbackState = state;
    emit playbackStateChanged(state);
}

void MediaEngine::setVolume(int percent)
{
    percent = std::clamp(percent, 0, kMaxVolume);
    if (percent == m_volume)
        return;
    m_volume = percent;
    applyVolume(percent);
    emit volumeChanged(percent);
}

void MediaEngine::setTags(const Tags &tags)
{
    if (tags == m_tags)
        return;
    m_tags = tags;
    emit tagsChanged();
}

void MediaEngine::setPlaysVideo(bool playsVideo)
{
    if (playsVideo == m_playsVideo)
        return;
    m_playsVideo = playsVideo;
    emit playsVideoChanged(playsVideo);
}

void MediaEngine::setBufferingPercent(int percent)
{
    if (percent == m_bufferingPercent)
        return;
    m_bufferingPercent = percent;
    emit bufferingChanged(percent);
}

void MediaEngine::setHardwareDecoding(bool enabled)
{
    if (enabled == m_hardwareDecoding)
        return;
    m_hardwareDecoding = enabled;
    applyHardwareDecoding(enabled);
}
