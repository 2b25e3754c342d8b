/*
 * Stacks the video surface above the position strip on a black background, and swaps the surface
 * when OpenGL turns out not to work. createSurface() picks the first surface; the output's request
 * for a context then reaches provideContext(), which starts the OpenGL surface or replaces it. The
 * geometry comes from videoRect(), which layOut() applies after a resize, a full-screen change, a
 * strip message, a new surface or a new black height.
 */
#include "video/videoarea.h"

#include "common/twips.h"
#include "engine/mediaengine.h"
#include "engine/videooutput.h"
#include "video/fullscreenswitch.h"
#include "video/glvideosurface.h"
#include "video/positionstrip.h"
#include "video/swvideosurface.h"
#include "video/trackmenu.h"

#include <QContextMenuEvent>

#include <QEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>

VideoArea::VideoArea(MediaEngine &engine, QWidget *parent, Surface surface)
    : QWidget(parent), m_engine(engine), m_strip(new PositionStrip(engine, this)),
      m_fullScreen(new FullScreenSwitch(this)), m_trackMenu(new TrackMenu(engine, this))
{
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // setSurface() calls layOut(), which uses the strip and the full-screen switch, so both are
    // already made in the initialiser list.
    setSurface(createSurface(surface));
    connect(m_fullScreen, &FullScreenSwitch::activeChanged, this, &VideoArea::layOut);
    connect(m_fullScreen, &FullScreenSwitch::leaveAsked, this, &VideoArea::leaveFullScreenAsked);
    connect(m_strip, &PositionStrip::messageChanged, this, &VideoArea::layOut);
}

QWidget *VideoArea::createSurface(Surface surface)
{
    VideoOutput *output = m_engine.videoOutput();
    if (!output || surface == Surface::Software)
        return new SwVideoSurface(output);
    // Probing OpenGL loads the GL driver (tens of megabytes): not before a video needs it.
    m_probeOpenGL = surface == Surface::Automatic;
    connect(output, &VideoOutput::contextWanted, this, &VideoArea::provideContext);
    auto *gl = new GlVideoSurface(*output);
    connect(gl, &GlVideoSurface::failed, this, &VideoArea::fallBackToSoftware);
    return gl;
}

void VideoArea::provideContext()
{
    auto *gl = qobject_cast<GlVideoSurface *>(m_surface.data());
    if (!gl)
        return; // a software surface made its context when it was created
    // The exchange clears the flag, so the probe runs at most once; Surface::OpenGL leaves the
    // flag false and starts without a probe.
    if (std::exchange(m_probeOpenGL, false) && !openGLWorks()) {
        setSurface(new SwVideoSurface(m_engine.videoOutput()));
        return;
    }
    gl->start();
}

bool VideoArea::openGLWorks()
{
    // What works here, whatever the platform is called: a context must be
    // made and made current. Platforms without OpenGL (offscreen without an
    // X display, minimal), a broken driver or a Wayland client without EGL
    // fail here.
    QOpenGLContext probe;
    QOffscreenSurface surface;
    surface.create();
    return probe.create() && probe.makeCurrent(&surface);
}

void VideoArea::fallBackToSoftware(const QString &reason)
{
    qWarning("%s; drawing video in software instead.", qPrintable(reason));
    setSurface(new SwVideoSurface(m_engine.videoOutput()));
}

void VideoArea::setSurface(QWidget *surface)
{
    if (m_surface) {
        m_surface->hide();
        // Deleted later because the old surface may be the sender of the failed signal that led
        // here, and must outlive that emission.
        m_surface->deleteLater();
    }
    m_surface = surface;
    surface->setParent(this);
    surface->installEventFilter(this);
    layOut();
    surface->show();
}

QRect VideoArea::videoRect() const
{
    if (isFullScreen()) // the strip only while it has a message
        return m_strip->hasMessage() ? QRect(0, 0, width(), height() - twips::toPixelsY(kStripHeightTwips, *this))
                                     : rect();
    // With the default 395 twips of black, a control 3695 twips high leaves 3695 - 300 - 395 =
    // 3000 for the video; one lower than 695 twips gives a height of 0.
    const double bottomTwips = twips::fromPixelsY(height(), *this) - kStripHeightTwips - m_blackBelowStrip;
    return {0, 0, width(), std::max(0, twips::toPixelsY(bottomTwips, *this))};
}

void VideoArea::setBlackBelowStrip(double tw)
{
    if (tw == m_blackBelowStrip)
        return;
    m_blackBelowStrip = tw;
    layOut();
}

bool VideoArea::isFullScreen() const { return m_fullScreen->isActive(); }

void VideoArea::setFullScreen(bool on)
{
    if (on)
        m_fullScreen->enter();
    else
        m_fullScreen->leave();
    // The strip is hidden there: its texts go into the picture.
    m_strip->setShownInPicture(on);
}

void VideoArea::layOut()
{
    const QRect video = videoRect();
    if (m_surface)
        m_surface->setGeometry(video);
    const int stripHeight = twips::toPixelsY(kStripHeightTwips, *this);
    // bottom() is the last pixel row inside the rectangle, so the strip starts one below it. In
    // full screen without a message that is just past the control's lower edge, and the strip is
    // hidden.
    m_strip->setGeometry(0, video.bottom() + 1, width(), stripHeight);
    m_strip->setVisible(!isFullScreen() || m_strip->hasMessage());
}

void VideoArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void VideoArea::contextMenuEvent(QContextMenuEvent *event)
{
    m_trackMenu->exec(event->globalPos());
}

bool VideoArea::eventFilter(QObject *watched, QEvent *event)
{
    // Outside full screen a double-click passes on like other events; here it is consumed.
    if (watched == m_surface && event->type() == QEvent::MouseButtonDblClick && isFullScreen()) {
        emit leaveFullScreenAsked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
