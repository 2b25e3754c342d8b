#pragma once

#include <QMouseEvent>
#include <QOpenGLWindow>
#include <QPointer>

class VideoOutput;

// The native window the engine's video is drawn into with OpenGL. The render
// context is made with the window's GL context (when the window is first
// exposed) and freed with that context current: when the window goes, when
// its GL context goes, or when the engine asks before it goes. Mouse and
// wheel events go on to the widget the window sits in, so that the video area
// handles the mouse as one widget; it never takes the keyboard focus.
class GlVideoWindow final : public QOpenGLWindow
{
    Q_OBJECT

public:
    GlVideoWindow(VideoOutput &output, QWidget *mouseTarget);
    ~GlVideoWindow() override;

    bool hasRenderer() const;

signals:
    // mpv cannot render with this GL context.
    void failed(const QString &reason);

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *event) override { forward(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { forward(event); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { forward(event); }
    void wheelEvent(QWheelEvent *event) override { forward(event); }

private:
    void frameReady();
    void releaseRenderer();
    void forward(QSinglePointEvent *event);

    QPointer<VideoOutput> m_output;
    QPointer<QWidget> m_mouseTarget;
    bool m_renderer = false; // this window made the output's render context
};
