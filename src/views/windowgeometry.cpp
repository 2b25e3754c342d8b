/*
 * Converts between a window's outer geometry in twips, frame included, and Qt's pixels. The size
 * setters take the frame margins off first, because QWidget::resize() sizes the client area.
 * QWidget::move() places the frame itself, so setOuterPosition() subtracts nothing.
 */
#include "views/windowgeometry.h"

#include "common/twips.h"

#include <QWidget>

#include <algorithm>

namespace windowgeometry {

double outerWidth(const QWidget &window) { return twips::fromPixelsX(window.frameGeometry().width(), window); }
double outerHeight(const QWidget &window) { return twips::fromPixelsY(window.frameGeometry().height(), window); }
double outerLeft(const QWidget &window) { return twips::fromPixelsX(window.frameGeometry().x(), window); }
double outerTop(const QWidget &window) { return twips::fromPixelsY(window.frameGeometry().y(), window); }

QMargins frameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    // right() and bottom() are inclusive in both rectangles, so plain differences are exact: a
    // frame ending at 107 around a client ending at 103 gives 4.
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void setOuterWidth(QWidget &window, double tw)
{
    const QMargins m = frameMargins(window);
    const int client = twips::toPixelsX(tw, window) - m.left() - m.right();
    // A width smaller than the frame's borders gives 0, not a negative size.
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
    window.move(twips::toPixels(leftTw, topTw, window));
}

} // namespace windowgeometry
