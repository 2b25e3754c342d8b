#pragma once

#include <QPointer>
#include <QWidget>

class GlVideoWindow;
class QWindow;
class VideoOutput;

// The video surface where there is OpenGL: a native window (GlVideoWindow)
// in a window container filling this widget, made by start() when the first
// file with video needs it (until then this widget shows the black behind it,
// and the GL driver is not loaded). mpv draws straight into that
// window; a QOpenGLWidget would make Qt compose the whole top-level window
// through OpenGL on every video frame, which with Mesa's software OpenGL
// costs about twice the CPU of mpv's own player. Never reparent this widget
// while it plays: the native window and its GL context go with it.
// Qt 6.4's Wayland platform does not expose a child window that was shown
// before its top-level window had been configured, so the video stayed black
// there; once the top-level window is exposed the child is shown again.
class GlVideoSurface final : public QWidget
{
    Q_OBJECT

public:
    explicit GlVideoSurface(VideoOutput &output, QWidget *parent = nullptr);

    // Makes the native window, which makes the render context once it can draw.
    void start();
    // Whether mpv renders into this surface.
    bool hasRenderer() const;

signals:
    // mpv cannot render with this GL context.
    void failed(const QString &reason);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchTopLevel();
    void reexposeVideoWindow();

    VideoOutput &m_output;
    GlVideoWindow *m_window = nullptr;
    QWidget *m_container = nullptr;
    QPointer<QWindow> m_topLevel; // the window this widget sits in, watched for its exposure
};
