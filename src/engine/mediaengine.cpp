/*
 * Holds the playback state and settings common to engines and announces their changes. A setter
 * first brings its value into range or order where needed, and returns if nothing changed.
 * Otherwise it stores the value, passes it to the subclass's apply function if there is one, and
 * emits last, so slots already read the new value. Chapter steps are worked out afresh from
 * chapters() and position().
 */
#include "mediaengine.h"

#include <algorithm>
#include <cmath>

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

void MediaEngine::setSpeed(double factor)
{
    // NaN would pass through clamp() and never equal the stored speed.
    if (!std::isfinite(factor))
        return;
    factor = std::clamp(factor, kMinSpeed, kMaxSpeed);
    if (factor == m_speed)
        return;
    m_speed = factor;
    applySpeed(factor);
    emit speedChanged(factor);
}

int MediaEngine::currentChapter() const
{
    // A seek to a chapter's start may land a hair before it.
    constexpr double kLandingSlack = 0.05;
    const QList<Chapter> list = chapters();
    const double at = position() + kLandingSlack;
    int current = -1;
    // Relies on rising starts. With chapters at 0, 60 and 120, position 59.97 counts as 60.02 and
    // gives 1.
    for (int i = 0; i < list.size() && list.at(i).start <= at; ++i)
        current = i;
    return current;
}

int MediaEngine::goToChapter(int step)
{
    const QList<Chapter> list = chapters();
    const int current = currentChapter();
    int target = current + step;
    // With a chapter at 60, step -1 returns to 60 from 65, but goes to the chapter before from
    // 60.4.
    if (step < 0 && current >= 0 && position() - list.at(current).start >= kChapterRestartSeconds)
        target = current;
    if (list.isEmpty() || step == 0 || target >= list.size() || (step < 0 && current < 0))
        return -1;
    // Stepping back early in the first chapter gives -1, which becomes a restart of that chapter.
    target = std::max(target, 0);
    setPosition(list.at(target).start);
    return target;
}

void MediaEngine::setAbLoop(const AbLoop &loop)
{
    AbLoop ordered = loop;
    if (ordered.a && ordered.b && *ordered.b < *ordered.a)
        std::swap(ordered.a, ordered.b);
    // Compared once ordered: 30-10 after 10-30 is no change.
    if (ordered == m_abLoop)
        return;
    m_abLoop = ordered;
    applyAbLoop(ordered);
    emit abLoopChanged();
}

void MediaEngine::setAudioDelay(double seconds)
{
    setDelay(m_audioDelay, seconds);
}

void MediaEngine::setSubtitleDelay(double seconds)
{
    setDelay(m_subtitleDelay, seconds);
}

// The reference is to one of the two members, so applyDelays() gets the new value along with the
// other delay.
void MediaEngine::setDelay(double &delay, double seconds)
{
    if (!std::isfinite(seconds) || seconds == delay)
        return;
    delay = seconds;
    applyDelays(m_audioDelay, m_subtitleDelay);
    emit delaysChanged();
}

void MediaEngine::clearFileSettings()
{
    setAbLoop({});
    setAudioDelay(0);
    setSubtitleDelay(0);
}

// Call while the file is still loaded: path and times are read here.
void MediaEngine::announceLeaving()
{
    const QString path = fileName();
    if (!path.isEmpty())
        emit fileLeaving(path, position(), duration());
}
