/*
 * Draws mpv's video into an OpenGL window. initializeGL() makes the renderer and reports ready()
 * or failed(); later frames arrive through frameReady(), which gets paintGL() to run by a repaint
 * or directly. The GL context must be current whenever the renderer is made, used or freed.
 */
#include "glvideowindow.h"

#include "mpvcore.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWidget>

#include <mpv/render_gl.h>

namespace {

// Lookup works only through the current context; without one the result is null.
void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

} // namespace

GlVideoWindow::GlVideoWindow(MpvCore &core, QWidget *mouseTarget) : m_core(core), m_mouseTarget(mouseTarget)
{
    setFlag(Qt::WindowDoesNotAcceptFocus);
}

// Frees the renderer here, while the window can still make its context current.
GlVideoWindow::~GlVideoWindow()
{
    releaseRenderer();
}

void GlVideoWindow::setVideoActive(bool active)
{
    m_videoActive = active;
    update();
}

void GlVideoWindow::initializeGL()
{
    // The context may go before the window does, and the renderer must go first. The unique
    // connection prevents a second one if initialization runs again for the same context.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GlVideoWindow::releaseRenderer,
            Qt::UniqueConnection);
    mpv_opengl_init_params glParams{&procAddress, nullptr};
    char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, apiType},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glParams},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    auto renderer = std::make_unique<MpvRenderContext>(m_core.handle(), params, this,
                                                       [this] { frameReady(); });
    // On failure m_renderer stays null, so paintGL() keeps painting black.
    if (!renderer->isValid()) {
        emit failed(tr("OpenGL video output failed: %1")
                        .arg(QString::fromUtf8(mpv_error_string(renderer->error()))));
        return;
    }
    // Stored before ready(), so a slot called directly already finds hasRenderer() true.
    m_renderer = std::move(renderer);
    emit ready();
}

void GlVideoWindow::paintGL()
{
    if (!m_renderer || !m_videoActive) {
        QOpenGLFunctions *gl = context()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // The framebuffer is measured in device pixels: 640 x 360 at ratio 1.5 is 960 x 540.
    const qreal ratio = devicePixelRatio();
    mpv_opengl_fbo fbo{int(defaultFramebufferObject()), int(width() * ratio), int(height() * ratio), 0};
    // OpenGL's default framebuffer has its origin at the bottom left, so the picture is flipped.
    int flipY = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    m_renderer->render(params);
}

void GlVideoWindow::frameReady()
{
    // A window that is not exposed is not repainted, but mpv waits for its
    // frames to be drawn: draw them all the same.
    if (isExposed()) {
        update();
        return;
    }
    if (!m_renderer || !context())
        return;
    // Outside Qt's own paint cycle nobody has made the context current for paintGL().
    makeCurrent();
    paintGL();
    doneCurrent();
}

void GlVideoWindow::releaseRenderer()
{
    // Both the context's signal and the destructor lead here; the second call finds nothing to
    // free.
    if (!m_renderer)
        return;
    makeCurrent();
    m_renderer.reset();
    doneCurrent();
}

void GlVideoWindow::forward(QMouseEvent *event)
{
    // The window fills the widget, so the positions stay as they are.
    if (m_mouseTarget)
        QCoreApplication::sendEvent(m_mouseTarget, event);
}
