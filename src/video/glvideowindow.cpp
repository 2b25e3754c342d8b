#include "video/glvideowindow.h"

#include "engine/videooutput.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWidget>

namespace {

void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

} // namespace

GlVideoWindow::GlVideoWindow(VideoOutput &output, QWidget *mouseTarget) : m_output(&output), m_mouseTarget(mouseTarget)
{
    setFlag(Qt::WindowDoesNotAcceptFocus);
    connect(&output, &VideoOutput::frameReady, this, &GlVideoWindow::frameReady);
    connect(&output, &VideoOutput::pictureChanged, this, qOverload<>(&QPaintDeviceWindow::update));
    connect(&output, &VideoOutput::releaseNeeded, this, &GlVideoWindow::releaseRenderer);
}

GlVideoWindow::~GlVideoWindow()
{
    releaseRenderer();
}

bool GlVideoWindow::hasRenderer() const { return m_renderer && m_output && m_output->hasContext(); }

void GlVideoWindow::initializeGL()
{
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GlVideoWindow::releaseRenderer,
            Qt::UniqueConnection);
    if (!m_output)
        return;
    const QString error = m_output->createOpenGL(&procAddress, nullptr);
    if (!error.isEmpty()) {
        emit failed(tr("OpenGL video output failed: %1").arg(error));
        return;
    }
    m_renderer = true;
}

void GlVideoWindow::paintGL()
{
    if (!hasRenderer() || !m_output->hasPicture()) {
        QOpenGLFunctions *gl = context()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal ratio = devicePixelRatio();
    m_output->renderOpenGL(int(defaultFramebufferObject()), int(width() * ratio), int(height() * ratio));
}

void GlVideoWindow::frameReady()
{
    // A window that is not exposed is not repainted, but mpv waits for its
    // frames to be drawn: draw them all the same.
    if (isExposed()) {
        update();
        return;
    }
    if (!hasRenderer() || !context())
        return;
    makeCurrent();
    paintGL();
    doneCurrent();
}

void GlVideoWindow::releaseRenderer()
{
    if (!m_renderer)
        return;
    m_renderer = false;
    if (!m_output || !context())
        return;
    makeCurrent();
    m_output->release();
    doneCurrent();
}

void GlVideoWindow::forward(QSinglePointEvent *event)
{
    // The window fills the widget, so the positions stay as they are.
    if (m_mouseTarget)
        QCoreApplication::sendEvent(m_mouseTarget, event);
    // A widget's own window turns a right press into its context menu event
    // (on press, as on every Linux desktop); this native window is no
    // widget's, so the video area gets that event from here.
    if (m_mouseTarget && event->type() == QEvent::MouseButtonPress && event->button() == Qt::RightButton) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, event->position().toPoint(),
                               event->globalPosition().toPoint(), event->modifiers());
        QCoreApplication::sendEvent(m_mouseTarget, &menu);
    }
}
