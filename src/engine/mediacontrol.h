#pragma once

#include <QPointer>
#include <QWidget>

class FullScreenSwitch;
class MediaEngine;
class PositionStrip;

// The video area the window places as MediaPlayer1. The video surface is
// drawn from the top down to 695 twips above the control's bottom edge (the
// extent of the window's black backdrop); the position strip takes the 300
// twips below it; the lowest part, which lies behind the window's transport
// row or below its client area, stays black. In full screen the surface
// covers the whole control, which covers the whole screen.
class MediaControl final : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kVideoBottomMarginTwips = 695;
    static constexpr double kStripHeightTwips = 300;

    explicit MediaControl(MediaEngine &engine, QWidget *parent = nullptr);

    // Takes the surface the engine draws into; the previous one is deleted.
    void setSurface(QWidget *surface);
    QWidget *surface() const { return m_surface; }
    PositionStrip *strip() const { return m_strip; }
    // Where the surface lies, in the control's coordinates.
    QRect videoRect() const;

    bool isFullScreen() const;
    // Esc or a double-click on the video leaves again.
    void setFullScreen(bool on);

signals:
    void fullScreenChanged(bool on);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();

    QPointer<QWidget> m_surface;
    PositionStrip *m_strip;
    FullScreenSwitch *m_fullScreen;
};
