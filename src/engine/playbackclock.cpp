#include "playbackclock.h"

#include <algorithm>
#include <cmath>

namespace {

// Below the next whole second, which only mpv's report passes.
constexpr double kBelowNextSecond = 0.001;
// How far past a reported second the position may be and still agree with it.
constexpr double kReportSlack = 1.1;
// How long reports may still be of the place a seek left.
constexpr qint64 kSettleMs = 1000;

} // namespace

void PlaybackClock::reset()
{
    m_known = false;
    m_settling = false;
    setAnchor(0);
}

void PlaybackClock::report(qint64 wholeSeconds)
{
    if (m_settling && m_since.elapsed() < kSettleMs)
        return;
    m_settling = false;
    const double now = position();
    const double reported = double(wholeSeconds);
    if (now < reported || now >= reported + kReportSlack)
        setAnchor(reported);
    m_known = true;
}

void PlaybackClock::set(double seconds)
{
    setAnchor(std::max(0.0, seconds));
    m_settling = true;
}

void PlaybackClock::land(double seconds)
{
    setAnchor(std::max(0.0, seconds));
    m_known = true;
    m_settling = false;
}

void PlaybackClock::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    setAnchor(position()); // stands, or runs on, from where it is
    m_playing = playing;
}

void PlaybackClock::setRate(double rate)
{
    setAnchor(position());
    m_rate = rate;
}

double PlaybackClock::position() const
{
    if (!isRunning())
        return m_anchor;
    const double limit = std::floor(m_anchor) + 1 - kBelowNextSecond;
    return std::min(m_anchor + m_rate * double(m_since.nsecsElapsed()) / 1e9, std::max(limit, m_anchor));
}

void PlaybackClock::setAnchor(double seconds)
{
    m_anchor = seconds;
    m_since.start();
}
