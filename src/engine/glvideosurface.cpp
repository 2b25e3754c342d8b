/*
 * Wraps a GlVideoWindow in a container widget, passing calls down to it and its signals up.
 */
#include "glvideosurface.h"

#include "glvideowindow.h"

// The container is built from m_window and takes ownership of it, so m_window must stay declared
// first.
GlVideoSurface::GlVideoSurface(MpvCore &core, QWidget *parent)
    : QWidget(parent), m_window(new GlVideoWindow(core, this)),
      m_container(QWidget::createWindowContainer(m_window, this))
{
    m_container->setFocusPolicy(Qt::NoFocus);
    connect(m_window, &GlVideoWindow::ready, this, &GlVideoSurface::ready);
    connect(m_window, &GlVideoWindow::failed, this, &GlVideoSurface::failed);
}

void GlVideoSurface::setVideoActive(bool active) { m_window->setVideoActive(active); }

bool GlVideoSurface::hasRenderer() const { return m_window->hasRenderer(); }

void GlVideoSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_container->setGeometry(rect());
}
