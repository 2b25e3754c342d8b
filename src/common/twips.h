#pragma once

#include <QPaintDevice>
#include <QPoint>
#include <QRect>
#include <cmath>

// Positions and sizes of the window are worked out in twips (1/1440 inch) and
// converted to pixels once, where they are applied to a widget. Pixels per
// inch come from the device's logical DPI (96 dpi gives 15 twips a pixel).
namespace twips {

constexpr double perInch = 1440.0;

inline double perPixelX(const QPaintDevice &d) { return perInch / d.logicalDpiX(); }
inline double perPixelY(const QPaintDevice &d) { return perInch / d.logicalDpiY(); }

inline int toPixelsX(double tw, const QPaintDevice &d) { return int(std::lround(tw / perPixelX(d))); }
inline int toPixelsY(double tw, const QPaintDevice &d) { return int(std::lround(tw / perPixelY(d))); }

inline double fromPixelsX(int px, const QPaintDevice &d) { return px * perPixelX(d); }
inline double fromPixelsY(int px, const QPaintDevice &d) { return px * perPixelY(d); }

inline QPoint toPixels(double x, double y, const QPaintDevice &d) { return {toPixelsX(x, d), toPixelsY(y, d)}; }

inline QRect toPixels(double left, double top, double width, double height, const QPaintDevice &d)
{
    return {toPixelsX(left, d), toPixelsY(top, d), toPixelsX(width, d), toPixelsY(height, d)};
}

} // namespace twips
