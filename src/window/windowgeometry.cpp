/*
 * Converts between a window's client area in pixels and its outer size and position in twips. The
 * readers add the frame's margins to the client area, and the size setters take them off again
 * before resizing. The layout sizes differ from the outer ones only in how they count the frame on
 * xcb.
 */
#include "window/windowgeometry.h"

#include "common/twips.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace windowgeometry {

QMargins frameMargins(const QWidget &window)
{
    // A shown window's own: the widget's copy is renewed only when the
    // window moves or resizes, not when only the frame's borders change.
    if (const QWindow *handle = window.windowHandle(); handle && window.isVisible())
        return handle->frameMargins();
    // QRect's right() and bottom() lie one pixel inside the true edge, but on both rectangles, so
    // the differences are exact.
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

QRect outerGeometry(const QWidget &window)
{
    return window.geometry().marginsAdded(frameMargins(window));
}

double outerWidth(const QWidget &window) { return twips::fromPixelsX(outerGeometry(window).width(), window); }
double outerHeight(const QWidget &window) { return twips::fromPixelsY(outerGeometry(window).height(), window); }

namespace {

QSize layoutSize(const QWidget &window)
{
    const QMargins frame = frameMargins(window);
    // Off xcb the factor is 1 and this equals the outer size. On xcb at a scale of 2, a reported
    // top margin of 15 counts as 30.
    const qreal scale = QGuiApplication::platformName() == QLatin1StringView("xcb") ? window.devicePixelRatioF() : 1;
    const auto drawn = [scale](int margin) { return int(std::lround(margin * scale)); };
    return window.size().grownBy(
        {drawn(frame.left()), drawn(frame.top()), drawn(frame.right()), drawn(frame.bottom())});
}

} // namespace

double layoutWidth(const QWidget &window)
{
    return twips::fromPixelsX(layoutSize(window).width(), window);
}
double layoutHeight(const QWidget &window)
{
    return twips::fromPixelsY(layoutSize(window).height(), window);
}
double outerLeft(const QWidget &window) { return twips::fromPixelsX(outerGeometry(window).x(), window); }
double outerTop(const QWidget &window) { return twips::fromPixelsY(outerGeometry(window).y(), window); }

void setOuterWidth(QWidget &window, double tw)
{
    const QMargins m = frameMargins(window);
    const int client = twips::toPixelsX(tw, window) - m.left() - m.right();
    // An outer width smaller than the frame would give a negative client width, so it stops at 0;
    // the height is passed back unchanged.
    window.resize(std::max(client, 0), window.height());
}

void setOuterHeight(QWidget &window, double tw)
{
    const QMargins m = frameMargins(window);
    const int client = twips::toPixelsY(tw, window) - m.top() - m.bottom();
    window.resize(window.width(), std::max(client, 0));
}

void setOuterPosition(QWidget &window, double leftTw, double topTw)
{
    // No margins come off here, since move() places a window by its frame's corner.
    window.move(twips::toPixels(leftTw, topTw, window));
}

} // namespace windowgeometry
