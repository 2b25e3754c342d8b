#include "views/windowgeometry.h"

#include "common/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace windowgeometry {

double outerWidth(const QWidget &window) { return twips::fromPixelsX(window.frameGeometry().width(), window); }
double outerHeight(const QWidget &window) { return twips::fromPixelsY(window.frameGeometry().height(), window); }
double outerLeft(const QWidget &window) { return twips::fromPixelsX(window.frameGeometry().x(), window); }
double outerTop(const QWidget &window) { return twips::fromPixelsY(window.frameGeometry().y(), window); }

QMargins frameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void setOuterWidth(QWidget &window, double tw)
{
    const QMargins m = frameMargins(window);
    const int client = twips::toPixelsX(tw, window) - m.left() - m.right();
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

void keepTitleBarOnScreen(QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const int titleHeight = std::max(frameMargins(window).top(), 24);
    const QRect titleBar(frame.left(), frame.top(), frame.width(), titleHeight);
    QScreen *nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const QRect seen = area.intersected(titleBar);
        if (seen.width() >= std::min(titleBar.width(), 64) && seen.height() >= titleHeight / 2)
            return;
        const QPoint d = area.center() - titleBar.center();
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    if (!nearest)
        return;
    const QRect area = nearest->availableGeometry();
    const int x = std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1));
    const int y = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - titleHeight + 1));
    window.move(x, y);
}

} // namespace windowgeometry
