/*
 * Embeds a GlVideoWindow in a widget through a window container, passes on its ready and failed
 * signals, and keeps the container as large as the widget.
 */
#include "views/video/glvideosurface.h"

#include "views/video/glvideowindow.h"

GlVideoSurface::GlVideoSurface(VideoOutput &output, QWidget *parent)
    : QWidget(parent), m_window(new GlVideoWindow(output, this)),
      m_container(QWidget::createWindowContainer(m_window, this))
{
    m_container->setFocusPolicy(Qt::NoFocus);
    connect(m_window, &GlVideoWindow::ready, this, &GlVideoSurface::ready);
    connect(m_window, &GlVideoWindow::failed, this, &GlVideoSurface::failed);
}

bool GlVideoSurface::hasRenderer() const { return m_window->hasRenderer(); }

void GlVideoSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the container, so its size is set here.
    m_container->setGeometry(rect());
}
