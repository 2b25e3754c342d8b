#include "swvideosurface.h"

#include "mpvcore.h"

#include <QPainter>

#include <cstdlib>

namespace {

// mpv's fast paths want rows and the buffer aligned to 64 bytes.
constexpr qsizetype kAlign = 64;

// The byte order that QImage::Format_RGB32 has in memory.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
char kFormat[] = "bgr0";
#else
char kFormat[] = "0rgb";
#endif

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

SwVideoSurface::SwVideoSurface(MpvCore *core, QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!core || !core->isAvailable())
        return;
    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, apiType}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    m_renderer = std::make_unique<MpvRenderContext>(core->handle(), params, this, [this] {
        renderFrame();
        update();
    });
    if (!m_renderer->isValid())
        m_renderer.reset();
}

SwVideoSurface::~SwVideoSurface() = default;

QSize SwVideoSurface::targetSize() const { return size() * devicePixelRatio(); }

void SwVideoSurface::renderFrame()
{
    if (!m_renderer)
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
    int sizeParam[] = {size.width(), size.height()};
    size_t stride = size_t(m_frame.bytesPerLine());
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, sizeParam},
        {MPV_RENDER_PARAM_SW_FORMAT, kFormat},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, m_frame.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    m_renderer->render(params);
    makeOpaque(m_frame);
}

void SwVideoSurface::setVideoActive(bool active)
{
    m_videoActive = active;
    update();
}

void SwVideoSurface::paintEvent(QPaintEvent *)
{
    if (m_videoActive && m_frame.size() != targetSize())
        renderFrame();
    QPainter painter(this);
    if (!m_videoActive || m_frame.size() != targetSize())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, m_frame);
}
