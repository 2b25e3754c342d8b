#pragma once

#include <QPointer>
#include <QWidget>

class FullScreenSwitch;
class MediaEngine;
class PositionStrip;
class TrackMenu;

// The video area the window places as videoArea: the surface the engine's
// video is drawn on, the position strip under it, and full screen. The video
// surface is drawn from the top down to 695 twips above the control's bottom
// edge (the extent of the window's black backdrop); the position strip takes
// the 300 twips below it; the lowest part, which lies behind the window's
// transport row or below its client area, stays black. Shown full screen (as
// the window's owner of full screen says), the surface covers the whole
// control, which covers the whole window; Esc and a double-click on the
// picture ask to leave. The right button (or the menu key) opens the track
// menu, in full screen too.
class VideoArea final : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kVideoBottomMarginTwips = 695;
    static constexpr double kStripHeightTwips = 300;

    // How the video is drawn: Automatic takes OpenGL where it works.
    enum class Surface { Automatic, OpenGL, Software };

    explicit VideoArea(MediaEngine &engine, QWidget *parent = nullptr, Surface surface = Surface::Automatic);

    // The height under the strip that stays black, covered by the window's
    // transport row or lying below its client area; by default what the
    // bottom margin leaves under the strip.
    void setBlackBelowStrip(double tw);

    QWidget *surface() const { return m_surface; }
    PositionStrip *strip() const { return m_strip; }
    TrackMenu *trackMenu() const { return m_trackMenu; }
    // Where the surface lies, in the control's coordinates.
    QRect videoRect() const;

    bool isFullScreen() const;
    // Shows the video alone over the window, or the window's layout again.
    void setFullScreen(bool on);

signals:
    // Esc or a double-click on the picture while it is shown full screen.
    void leaveFullScreenAsked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The one place that chooses between OpenGL and software drawing; with
    // Automatic the OpenGL surface stays until the first video finds OpenGL missing.
    QWidget *createSurface(Surface surface);
    static bool openGLWorks();
    // A file with video waits for a render context.
    void provideContext();
    void fallBackToSoftware(const QString &reason);
    // Takes the surface the video is drawn on; the previous one is deleted.
    void setSurface(QWidget *surface);
    void layOut();

    MediaEngine &m_engine;
    bool m_probeOpenGL = false; // Automatic: whether OpenGL works is found out when video first plays
    QPointer<QWidget> m_surface;
    PositionStrip *m_strip;
    FullScreenSwitch *m_fullScreen;
    TrackMenu *m_trackMenu;
    double m_blackBelowStrip = kVideoBottomMarginTwips - kStripHeightTwips;
};
