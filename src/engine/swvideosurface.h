#pragma once

#include "mpvrendercontext.h"
#include "videosurface.h"

#include <QImage>
#include <QWidget>

#include <memory>

class MpvCore;

// The video surface where there is no OpenGL (the offscreen platform, a
// broken GL): mpv's software renderer draws each frame into a QImage, which
// is painted onto the widget. Without a core it is a black area.
class SwVideoSurface final : public QWidget, public VideoSurface
{
    Q_OBJECT

public:
    explicit SwVideoSurface(MpvCore *core, QWidget *parent = nullptr);
    ~SwVideoSurface() override;

    void setVideoActive(bool active) override;
    bool hasRenderer() const override { return m_renderer != nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void renderFrame();
    QSize targetSize() const;

    std::unique_ptr<MpvRenderContext> m_renderer;
    QImage m_frame;
    bool m_videoActive = false;
};
