#include "views/controllayout.h"

#include "common/twips.h"
#include "views/video/mediacontrol.h"
#include "views/windowgeometry.h"

#include <QAction>
#include <QWidget>

#include <algorithm>

namespace {

// Outer sizes in twips: the transport row and the list's buttons clear of
// the menu labels and of each other; in the compact view the labels apart.
constexpr double fullMinimumWidth = 3600, fullMinimumHeight = 1950;
constexpr double compactMinimumWidth = 2400, compactMinimumHeight = 900;

} // namespace

ControlLayout::ControlLayout(QWidget &window, const Controls &controls, const QAction &itmCompact)
    : m_window(window), m_c(controls), m_itmCompact(itmCompact)
{
}

void ControlLayout::arrangeControls()
{
    keepMinimumSize();
    const double W = windowgeometry::outerWidth(m_window);
    const double H = windowgeometry::outerHeight(m_window);
    setLeft(m_c.lblList, W - 550);
    if (m_itmCompact.isChecked())
        arrangeCompactView(W, H);
    else
        arrangeFullView(W, H);
}

QSize ControlLayout::minimumSize() const
{
    const bool compact = m_itmCompact.isChecked();
    return {twips::toPixelsX(compact ? compactMinimumWidth : fullMinimumWidth, m_window),
            twips::toPixelsY(compact ? compactMinimumHeight : fullMinimumHeight, m_window)};
}

void ControlLayout::keepMinimumSize()
{
    const QSize client = minimumSize().shrunkBy(windowgeometry::frameMargins(m_window));
    if (client == m_minimumClientSize)
        return;
    m_minimumClientSize = client;
    m_window.setMinimumSize(client);
}

void ControlLayout::arrangeFullView(double W, double H)
{
    const auto row = m_c.transportRow();
    const double y = H - 900;
    for (QWidget *button : row)
        setTop(button, y);

    setTop(m_c.PicBackGround, 255);
    setLeft(m_c.PicBackGround, 0);
    setWidth(m_c.PicBackGround, W - W / 4.5);
    setHeight(m_c.PicBackGround, H - 1500);

    setTop(m_c.MediaPlayer1, 250);
    setLeft(m_c.MediaPlayer1, 0);
    setHeight(m_c.MediaPlayer1, H - 800);
    setWidth(m_c.MediaPlayer1, W - W / 4.5);
    m_c.MediaPlayer1->setBlackBelowStrip(MediaControl::kVideoBottomMarginTwips - MediaControl::kStripHeightTwips);

    // The row shares the video area's width; each button starts where the
    // one before it ends, as the buttons report their places.
    const double w = width(m_c.MediaPlayer1) / 7;
    for (QWidget *button : row)
        setWidth(button, w);
    for (std::size_t i = 1; i < row.size(); ++i)
        setLeft(row[i], left(row[i - 1]) + width(row[i - 1]));

    setTop(m_c.List1, top(m_c.MediaPlayer1));
    setLeft(m_c.List1, width(m_c.MediaPlayer1) + 50);
    setWidth(m_c.List1, W - width(m_c.MediaPlayer1) - 150);
    setHeight(m_c.List1, height(m_c.MediaPlayer1) - 570);

    setLeft(m_c.cmdAdd, left(m_c.List1) + 10);
    setLeft(m_c.cmdRemove, left(m_c.List1) + 10);
    setTop(m_c.cmdAdd, H - (height(m_c.cmdAdd) + 787));
    setWidth(m_c.cmdAdd, width(m_c.List1) - 30);
    setTop(m_c.cmdRemove, top(m_c.cmdAdd) + height(m_c.cmdAdd));
    setWidth(m_c.cmdRemove, width(m_c.List1) - 30);
}

void ControlLayout::arrangeCompactView(double W, double H)
{
    // Tops and lefts stay where the full view put them.
    setWidth(m_c.PicBackGround, W);
    setHeight(m_c.PicBackGround, H - 1000);
    setWidth(m_c.MediaPlayer1, W);
    // Down to the client area's bottom at least, where no frame takes the
    // 300 twips; the strip then sits at the bottom of what is seen.
    const double client = height(&m_window);
    setHeight(m_c.MediaPlayer1, std::max(H - 300, client - top(m_c.MediaPlayer1)));
    const double below = top(m_c.MediaPlayer1) + height(m_c.MediaPlayer1) - client;
    m_c.MediaPlayer1->setBlackBelowStrip(std::max(0.0, below));
}

double ControlLayout::left(const QWidget *w) const { return twips::fromPixelsX(w->x(), m_window); }
double ControlLayout::top(const QWidget *w) const { return twips::fromPixelsY(w->y(), m_window); }
double ControlLayout::width(const QWidget *w) const { return twips::fromPixelsX(w->width(), m_window); }
double ControlLayout::height(const QWidget *w) const { return twips::fromPixelsY(w->height(), m_window); }

void ControlLayout::setLeft(QWidget *w, double tw)
{
    w->move(twips::toPixelsX(tw, m_window), w->y());
}

void ControlLayout::setTop(QWidget *w, double tw)
{
    w->move(w->x(), twips::toPixelsY(tw, m_window));
}

void ControlLayout::setWidth(QWidget *w, double tw)
{
    if (tw >= 0)
        w->resize(twips::toPixelsX(tw, m_window), w->height());
}

void ControlLayout::setHeight(QWidget *w, double tw)
{
    if (tw >= 0)
        w->resize(w->width(), twips::toPixelsY(tw, m_window));
}
