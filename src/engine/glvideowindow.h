#pragma once

#include "mpvrendercontext.h"

#include <QOpenGLWindow>
#include <QPointer>

#include <memory>

class MpvCore;

// The native window mpv's render API draws into with OpenGL. The render
// context is made with the window's GL context (when the window is first
// exposed) and freed with that context current, before the core goes. Mouse
// events go on to the widget the window sits in, so that the video area
// handles the mouse as one widget; it never takes the keyboard focus.
class GlVideoWindow final : public QOpenGLWindow
{
    Q_OBJECT

public:
    GlVideoWindow(MpvCore &core, QWidget *mouseTarget);
    ~GlVideoWindow() override;

    bool hasRenderer() const { return m_renderer != nullptr; }
    void setVideoActive(bool active);

signals:
    // The render context exists: files may be loaded now.
    void ready();
    // mpv cannot render with this GL context.
    void failed(const QString &reason);

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *event) override { forward(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { forward(event); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { forward(event); }

private:
    void frameReady();
    void releaseRenderer();
    void forward(QMouseEvent *event);

    MpvCore &m_core;
    QPointer<QWidget> m_mouseTarget;
    std::unique_ptr<MpvRenderContext> m_renderer;
    bool m_videoActive = false;
};
