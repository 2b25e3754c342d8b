#include "glvideosurface.h"

#include "mpvcore.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <mpv/render_gl.h>

namespace {

void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

} // namespace

GlVideoSurface::GlVideoSurface(MpvCore &core, QWidget *parent) : QOpenGLWidget(parent), m_core(core) {}

GlVideoSurface::~GlVideoSurface()
{
    releaseRenderer();
}

void GlVideoSurface::initializeGL()
{
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GlVideoSurface::releaseRenderer,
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
    if (!renderer->isValid()) {
        emit failed(tr("OpenGL video output failed: %1")
                        .arg(QString::fromUtf8(mpv_error_string(renderer->error()))));
        return;
    }
    m_renderer = std::move(renderer);
    emit ready();
}

void GlVideoSurface::setVideoActive(bool active)
{
    m_videoActive = active;
    update();
}

void GlVideoSurface::paintGL()
{
    if (!m_renderer || !m_videoActive) {
        QOpenGLFunctions *gl = context()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo fbo{int(defaultFramebufferObject()), int(width() * ratio), int(height() * ratio), 0};
    int flipY = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    m_renderer->render(params);
}

void GlVideoSurface::frameReady()
{
    // A widget that is not shown is not repainted, but mpv waits for its frames
    // to be drawn: draw them into the framebuffer all the same.
    if (isVisible() && !window()->isMinimized()) {
        update();
        return;
    }
    if (!m_renderer || !context())
        return;
    makeCurrent();
    paintGL();
    doneCurrent();
}

void GlVideoSurface::releaseRenderer()
{
    if (!m_renderer)
        return;
    makeCurrent();
    m_renderer.reset();
    doneCurrent();
}
