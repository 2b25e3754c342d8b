/*
 * Hosts the native video window in a container kept at this widget's size, and shows that window
 * again if it missed its exposure. start() builds both, and until then the resize and exposure
 * paths find null pointers and do nothing. Each show event moves the event filter to the current
 * top-level window, whose expose events queue the check.
 */
#include "video/glvideosurface.h"

#include "video/glvideowindow.h"

#include <QEvent>
#include <QWindow>

GlVideoSurface::GlVideoSurface(VideoOutput &output, QWidget *parent) : QWidget(parent), m_output(output) {}

void GlVideoSurface::start()
{
    if (m_window)
        return;
    m_window = new GlVideoWindow(m_output, this);
    m_container = QWidget::createWindowContainer(m_window, this);
    m_container->setFocusPolicy(Qt::NoFocus);
    connect(m_window, &GlVideoWindow::failed, this, &GlVideoSurface::failed);
    m_container->setGeometry(rect());
    m_container->show();
}

bool GlVideoSurface::hasRenderer() const { return m_window && m_window->hasRenderer(); }

void GlVideoSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_container)
        m_container->setGeometry(rect());
}

void GlVideoSurface::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    watchTopLevel();
}

void GlVideoSurface::watchTopLevel()
{
    // The top-level handle may differ from the one at the last show, so the filter moves with it.
    QWindow *topLevel = window()->windowHandle();
    if (topLevel == m_topLevel)
        return;
    if (m_topLevel)
        m_topLevel->removeEventFilter(this);
    m_topLevel = topLevel;
    if (m_topLevel)
        m_topLevel->installEventFilter(this);
}

bool GlVideoSurface::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_topLevel && event->type() == QEvent::Expose && m_topLevel->isExposed()) {
        // The child's own expose, where the platform sends one, comes with
        // the same batch of events: look once they are handled.
        QMetaObject::invokeMethod(this, &GlVideoSurface::reexposeVideoWindow, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void GlVideoSurface::reexposeVideoWindow()
{
    // The call was queued, so the state is tested afresh; a child already exposed is left alone,
    // which spares it a needless hide and show.
    if (!m_topLevel || !m_window || !m_topLevel->isExposed() || !m_window->isVisible() || m_window->isExposed() ||
        m_window->geometry().isEmpty())
        return;
    m_window->hide();
    m_window->show();
}
