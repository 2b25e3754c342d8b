#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class VideoOutput;

// The video surface where there is no OpenGL (the offscreen platform, a
// broken GL): mpv's software renderer draws each frame into a QImage, which
// is painted onto the widget. Without an output it is a black area.
class SwVideoSurface final : public QWidget
{
    Q_OBJECT

public:
    explicit SwVideoSurface(VideoOutput *output, QWidget *parent = nullptr);
    ~SwVideoSurface() override;

    // Whether mpv renders into this surface.
    bool hasRenderer() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void renderFrame();
    bool showsPicture() const;
    QSize targetSize() const;

    QPointer<VideoOutput> m_output;
    bool m_renderer = false; // this surface made the output's render context
    QImage m_frame;
};
