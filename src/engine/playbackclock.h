#pragma once

#include <QElapsedTimer>

// The position of the file that plays, between mpv's reports of it. mpv is
// asked for time-pos in whole seconds, which it reports once a second
// instead of with every block of audio it plays (a wakeup of the GUI thread
// each time); the clock runs on from the last report while the file plays,
// never past the next whole second mpv has not reported yet.
class PlaybackClock final
{
public:
    // Nothing is known: the position reads 0 and the clock stands.
    void reset();
    // mpv reports the whole second the file has reached. A finer position
    // within that second (a seek's target) is kept, and so is one a whole
    // second on (mpv lands a seek to 2.0 at 1.9997, reported as 1).
    void report(qint64 wholeSeconds);
    // Where a seek goes: the position from now on. Until settle() (or a
    // second later, should mpv not say) reports are of where the file was.
    void set(double seconds);
    void settle() { m_settling = false; }
    // mpv says exactly where the file is (after a jump it made itself, such
    // as the A-B loop's).
    void land(double seconds);
    // Whether the file plays; the clock stands while it does not.
    void setPlaying(bool playing);
    // How fast the file plays (1: in real time).
    void setRate(double rate);
    double position() const;

private:
    bool isRunning() const { return m_playing && m_known; }
    void setAnchor(double seconds);

    double m_anchor = 0;
    QElapsedTimer m_since; // since the anchor was set
    bool m_known = false;  // mpv has reported a position of this file
    bool m_playing = false;
    double m_rate = 1;
    bool m_settling = false; // a seek has not landed yet
};
