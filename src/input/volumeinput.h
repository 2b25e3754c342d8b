#pragma once

#include <QObject>

class VideoArea;
class QKeyEvent;
class QWheelEvent;
class QWidget;

// The volume's keys and wheel, apart from the window's other keys. "*" and
// "/" (main keys or keypad) step louder and softer anywhere in the window;
// "0" and "9" do the same where the playlist does not hold the focus (there
// digits find entries by their numbers, as list boxes do). The wheel steps
// over the video and over the mute button, one step a notch (a touchpad's
// small turns add up to notches). A key with Ctrl, Alt or Meta is left alone,
// and so is any key while a text field holds the focus. The KeyRouter hands
// the keys over (takeKey()); the wheel this class watches itself.
class VolumeInput final : public QObject
{
    Q_OBJECT

public:
    VolumeInput(QWidget &window, QWidget &list, VideoArea &video, QWidget &muteButton,
                QObject *parent = nullptr);

    // Acts on a key press delivered to watched; true when it took the key.
    bool takeKey(QObject *watched, const QKeyEvent &key);

signals:
    // Louder for steps > 0, softer for steps < 0.
    void stepped(int steps);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int keySteps(const QKeyEvent &key, const QWidget *focus) const;
    bool wheelTurned(QObject *watched, const QWheelEvent &wheel);

    QWidget &m_window;
    QWidget &m_list;
    VideoArea &m_video;
    QWidget &m_muteButton;
    int m_wheelAngle = 0; // eighths of a degree turned since the last whole notch
};
