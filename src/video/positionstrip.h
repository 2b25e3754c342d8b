#pragma once

#include <QWidget>

class MediaEngine;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

// The thin strip under the video: a position slider and "elapsed / total".
// It knows only the MediaEngine interface. Clicking or dragging the slider
// seeks; the engine's timeChanged() (once a second while a file plays) and,
// in between, a timer of the strip's own move it along: the knob and the
// time move at least four times a second, or once per pixel of the slider
// when that is rarer (a long file), so the knob never jumps; the timer stands
// while the strip is hidden or its window minimised. It is
// empty and disabled while nothing is loaded. A notice (a file that failed to
// play) takes the strip's place for a few seconds, without stopping anything.
// A short text (the volume just set) can take the time text's place for a moment.
// While a stream waits for data the time text reads "Buffering 40 %"; a live
// stream (a web address of no length) shows its elapsed time and no slider.
// An offer (continue from where the file was left) shows before the time while
// it lasts: a flat button, clicked to accept, named by its text for assistive
// technology.
// Where the strip is hidden (full screen), the engine draws a notice and a
// short text into the picture instead, for the same time: this strip is the
// one place the window's notices and flashes go through.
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
    void showOffer(const QString &text);
    void hideOffer();
    // The offer shown now, "" when none.
    QString offerText() const;
    // Whether an offer is shown: in full screen, where the strip is hidden
    // otherwise, the video area shows it while it lasts (it is clicked, and
    // read by screen readers, there too).
    bool hasMessage() const;
    // The longest wait between two moves of a playing file's knob, when the
    // slider has more pixels than that many milliseconds' worth.
    static constexpr int kMoveMs = 250;
    // How long a notice stays: long enough to read a file name and a reason.
    static constexpr int kNoticeMs = 8000;
    // Whether notices and flashes go into the picture; a notice on show
    // goes there for the rest of its time.
    void setShownInPicture(bool inPicture);

    // "1:23 / 4:56", hours when there are any ("1:02:03"); only the elapsed
    // time while the length is unknown.
    static QString formatTime(double position, double duration);
    static QString bufferingText(int percent);

signals:
    void offerClicked();
    void messageChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();
    // Sets the time text in a fixed room, made anew when the text's shape needs another.
    void setTime(const QString &text);
    // Whether the strip can be seen: shown, in a window that is not minimised.
    bool isOnShow() const;
    // Runs the timer that moves the knob while the file plays, at the pace
    // its length and the slider's width give.
    void pace();
    void seek(int milliseconds);
    void hideNotice();
    void showInPicture(const QString &text, int milliseconds);

    MediaEngine &m_engine;
    QSlider *m_slider;
    QLabel *m_time;
    QPushButton *m_offer;
    QLabel *m_notice;
    QTimer *m_noticeTimer;
    QTimer *m_flash;
    QTimer *m_move;
    bool m_refreshing = false;
    bool m_inPicture = false;
};
