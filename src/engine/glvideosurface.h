#pragma once

#include "videosurface.h"

#include <QWidget>

class GlVideoWindow;
class MpvCore;

// The video surface where there is OpenGL: a native window (GlVideoWindow)
// in a window container filling this widget. mpv draws straight into that
// window; a QOpenGLWidget would make Qt compose the whole top-level window
// through OpenGL on every video frame, which with Mesa's software OpenGL
// costs about twice the CPU of mpv's own player. Never reparent this widget
// while it plays: the native window and its GL context go with it.
class GlVideoSurface final : public QWidget, public VideoSurface
{
    Q_OBJECT

public:
    explicit GlVideoSurface(MpvCore &core, QWidget *parent = nullptr);

    void setVideoActive(bool active) override;
    bool hasRenderer() const override;

signals:
    // The render context exists: files may be loaded now.
    void ready();
    // mpv cannot render with this GL context.
    void failed(const QString &reason);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    GlVideoWindow *m_window;
    QWidget *m_container;
};
