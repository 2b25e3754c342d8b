#pragma once

#include <QWidget>

class MediaEngine;
class QLabel;
class QSlider;
class QTimer;

// The thin strip under the video: a position slider and "elapsed / total".
// It knows only the MediaEngine interface. Clicking or dragging the slider
// seeks; the engine's timeChanged() (a few a second) moves it along. It is
// empty and disabled while nothing is loaded. A notice (a file that failed to
// play) takes the strip's place for a few seconds, without stopping anything.
// A short text (the volume just set) can take the time text's place for a moment.
// While a stream waits for data the time text reads "Buffering 40 %"; a live
// stream (a web address of no length) shows its elapsed time and no slider.
class PositionStrip final : public QWidget
{
    Q_OBJECT

public:
    explicit PositionStrip(MediaEngine &engine, QWidget *parent = nullptr);

    QSlider *slider() const { return m_slider; }
    QString timeText() const;
    // The notice shown now, "" when none.
    QString noticeText() const;
    void showNotice(const QString &text);
    // Shows text in place of the time for a moment (kFlashMs), then the time again.
    void flashTimeText(const QString &text);
    static constexpr int kFlashMs = 1500;

    // "1:23 / 4:56", hours when there are any ("1:02:03"); only the elapsed
    // time while the length is unknown.
    static QString formatTime(double position, double duration);
    static QString bufferingText(int percent);

private:
    void refresh();
    void seek(int milliseconds);
    void hideNotice();

    MediaEngine &m_engine;
    QSlider *m_slider;
    QLabel *m_time;
    QLabel *m_notice;
    QTimer *m_noticeTimer;
    QTimer *m_flash;
    bool m_refreshing = false;
};
