#pragma once

#include "mpvrendercontext.h"
#include "videosurface.h"

#include <QOpenGLWidget>

#include <memory>

class MpvCore;

// The video surface where there is OpenGL: mpv's render API draws into the
// widget's framebuffer. The render context is made with the widget's GL
// context (when it is first shown) and freed with that context current,
// before the core goes. Never reparent this widget: that destroys its GL
// context, and with it the video output of the file that plays.
class GlVideoSurface final : public QOpenGLWidget, public VideoSurface
{
    Q_OBJECT

public:
    explicit GlVideoSurface(MpvCore &core, QWidget *parent = nullptr);
    ~GlVideoSurface() override;

    void setVideoActive(bool active) override;
    bool hasRenderer() const override { return m_renderer != nullptr; }

signals:
    // The render context exists: files may be loaded now.
    void ready();
    // mpv cannot render with this GL context.
    void failed(const QString &reason);

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void frameReady();
    void releaseRenderer();

    MpvCore &m_core;
    std::unique_ptr<MpvRenderContext> m_renderer;
    bool m_videoActive = false;
};
