/*
 * Lays out a video surface with a position strip below it, or the surface alone in full screen.
 * Resizes, a new surface and full-screen changes all go through layOut(), which takes the geometry
 * from videoRect().
 */
#include "mediacontrol.h"

#include "common/twips.h"
#include "fullscreenswitch.h"
#include "positionstrip.h"

#include <QEvent>

MediaControl::MediaControl(MediaEngine &engine, QWidget *parent)
    : QWidget(parent), m_strip(new PositionStrip(engine, this)), m_fullScreen(new FullScreenSwitch(this))
{
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    connect(m_fullScreen, &FullScreenSwitch::activeChanged, this, [this](bool on) {
        // Laid out first, so listeners see the new geometry.
        layOut();
        emit fullScreenChanged(on);
    });
}

// The surface must not be null; this control becomes its parent.
void MediaControl::setSurface(QWidget *surface)
{
    if (m_surface) {
        m_surface->hide();
        // Deletion waits for the event loop, so a call still running in the old surface can
        // finish.
        m_surface->deleteLater();
    }
    m_surface = surface;
    surface->setParent(this);
    surface->installEventFilter(this);
    layOut();
    surface->show();
}

QRect MediaControl::videoRect() const
{
    if (isFullScreen())
        return rect();
    const double bottomTwips = twips::fromPixelsY(height(), *this) - kVideoBottomMarginTwips;
    // A control shorter than the margin gives height 0, not a negative one.
    return {0, 0, width(), std::max(0, twips::toPixelsY(bottomTwips, *this))};
}

bool MediaControl::isFullScreen() const { return m_fullScreen->isActive(); }

void MediaControl::setFullScreen(bool on)
{
    if (on)
        m_fullScreen->enter();
    else
        m_fullScreen->leave();
}

void MediaControl::layOut()
{
    const QRect video = videoRect();
    if (m_surface)
        m_surface->setGeometry(video);
    const int stripHeight = twips::toPixelsY(kStripHeightTwips, *this);
    // QRect::bottom() is the last row inside: a video 200 high ends at 199 and the strip starts at
    // 200.
    m_strip->setGeometry(0, video.bottom() + 1, width(), stripHeight);
    m_strip->setVisible(!isFullScreen());
}

void MediaControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

bool MediaControl::eventFilter(QObject *watched, QEvent *event)
{
    // Only a double-click in full screen is consumed; others reach the surface.
    if (watched == m_surface && event->type() == QEvent::MouseButtonDblClick && isFullScreen()) {
        setFullScreen(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
