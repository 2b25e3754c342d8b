#include "video/swvideosurface.h"

#include "engine/videooutput.h"

#include <QPainter>

#include <cstdlib>

namespace {

// mpv's fast paths want rows and the buffer aligned to 64 bytes.
constexpr qsizetype kAlign = 64;

// An image over a buffer aligned for mpv, freed with the image's last copy.
QImage alignedImage(QSize size)
{
    const qsizetype stride = (qsizetype(size.width()) * 4 + kAlign - 1) / kAlign * kAlign;
    void *pixels = std::aligned_alloc(kAlign, size_t(stride * size.height()));
    if (!pixels)
        return {};
    return QImage(static_cast<uchar *>(pixels), size.width(), size.height(), stride,
                  QImage::Format_RGB32, [](void *p) { std::free(p); }, pixels);
}

// mpv leaves the padding byte of each pixel undefined (often 0, letterbox bars
// always), while Format_RGB32 requires it to be 0xff: a window system that
// honours alpha, as Wayland compositors do, would show those pixels as holes.
void makeOpaque(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *pixel = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            pixel[x] |= 0xff000000u;
    }
}

} // namespace

SwVideoSurface::SwVideoSurface(VideoOutput *output, QWidget *parent) : QWidget(parent), m_output(output)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!output)
        return;
    const QString error = output->createSoftware();
    if (!error.isEmpty()) {
        qWarning("The software video output failed: %s", qPrintable(error));
        return;
    }
    m_renderer = true;
    connect(output, &VideoOutput::frameReady, this, [this] {
        renderFrame();
        update();
    });
    connect(output, &VideoOutput::pictureChanged, this, qOverload<>(&QWidget::update));
}

SwVideoSurface::~SwVideoSurface()
{
    if (m_renderer && m_output)
        m_output->release();
}

bool SwVideoSurface::hasRenderer() const { return m_renderer && m_output && m_output->hasContext(); }

bool SwVideoSurface::showsPicture() const { return m_output && m_output->hasPicture(); }

QSize SwVideoSurface::targetSize() const { return size() * devicePixelRatio(); }

void SwVideoSurface::renderFrame()
{
    if (!hasRenderer())
        return;
    const QSize size = targetSize();
    if (size.isEmpty())
        return;
    if (m_frame.size() != size) {
        m_frame = alignedImage(size);
        if (m_frame.isNull())
            return;
        m_frame.setDevicePixelRatio(devicePixelRatio());
        m_frame.fill(Qt::black);
    }
    m_output->renderSoftware(m_frame.bits(), size.width(), size.height(), m_frame.bytesPerLine());
    makeOpaque(m_frame);
}

void SwVideoSurface::paintEvent(QPaintEvent *)
{
    const bool picture = showsPicture();
    if (picture && m_frame.size() != targetSize())
        renderFrame();
    QPainter painter(this);
    if (!picture || m_frame.size() != targetSize())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, m_frame);
}
