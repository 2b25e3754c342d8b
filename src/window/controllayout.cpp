#include "window/controllayout.h"

#include "window/presentationstate.h"

#include "common/twips.h"
#include "video/videoarea.h"
#include "window/windowgeometry.h"

#include <QAction>
#include <QWidget>

#include <algorithm>

namespace {

// Outer sizes in twips: the transport row and the list's buttons clear of
// the menu labels and of each other; in the compact view the labels apart.
constexpr double fullMinimumWidth = 3600, fullMinimumHeight = 1950;
constexpr double compactMinimumWidth = 2400, compactMinimumHeight = 900;

// Where the controls go, in twips, from the window's outer width W and height H.
constexpr double listLabelFromRight = 550;     // the List label's left, from the right edge
constexpr double transportRowFromBottom = 900; // the transport row's top, from the bottom edge
constexpr double backdropTop = 255;
constexpr double videoTop = 250;
constexpr double listShare = 4.5;            // the list's side takes W / 4.5, the video the rest
constexpr double backdropShorterBy = 1500;   // than the window
constexpr double videoShorterBy = 800;       // than the window
constexpr double listGap = 50;               // between the video area and the list
constexpr double listRightMargin = 100;      // between the list and the right edge
constexpr double listShorterThanVideo = 570; // room for Add and Remove below the list
constexpr double listButtonIndent = 10;      // Add and Remove, from the list's left
constexpr double listButtonNarrowing = 30;   // Add and Remove, than the list
constexpr double addButtonFromBottom = 787;  // Add's bottom, from the bottom edge
// The compact view: the backdrop and the video area as wide as the window.
constexpr double compactBackdropShorterBy = 1000;
constexpr double compactVideoShorterBy = 300; // the frame's part, where the window has one

} // namespace

ControlLayout::ControlLayout(QWidget &window, const Controls &controls, const PresentationState &presentation)
    : m_window(window), m_c(controls), m_presentation(presentation)
{
}

void ControlLayout::arrangeControls()
{
    keepMinimumSize();
    const double W = windowgeometry::layoutWidth(m_window);
    const double H = windowgeometry::layoutHeight(m_window);
    setLeft(m_c.listLabel, W - listLabelFromRight);
    if (m_presentation.isCompact())
        arrangeCompactView(W, H);
    else
        arrangeFullView(W, H);
}

QSize ControlLayout::minimumSize() const
{
    const bool compact = m_presentation.isCompact();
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
    const double y = H - transportRowFromBottom;
    for (QWidget *button : row)
        setTop(button, y);

    setTop(m_c.backdrop, backdropTop);
    setLeft(m_c.backdrop, 0);
    setWidth(m_c.backdrop, W - W / listShare);
    setHeight(m_c.backdrop, H - backdropShorterBy);

    setTop(m_c.videoArea, videoTop);
    setLeft(m_c.videoArea, 0);
    setHeight(m_c.videoArea, H - videoShorterBy);
    setWidth(m_c.videoArea, W - W / listShare);
    m_c.videoArea->setBlackBelowStrip(VideoArea::kVideoBottomMarginTwips - VideoArea::kStripHeightTwips);

    // The row shares the video area's width; each button starts where the
    // one before it ends, as the buttons report their places.
    const double w = width(m_c.videoArea) / double(row.size());
    for (QWidget *button : row)
        setWidth(button, w);
    for (std::size_t i = 1; i < row.size(); ++i)
        setLeft(row[i], left(row[i - 1]) + width(row[i - 1]));

    setTop(m_c.playlistView, top(m_c.videoArea));
    setLeft(m_c.playlistView, width(m_c.videoArea) + listGap);
    setWidth(m_c.playlistView, W - width(m_c.videoArea) - (listGap + listRightMargin));
    setHeight(m_c.playlistView, height(m_c.videoArea) - listShorterThanVideo);

    setLeft(m_c.addButton, left(m_c.playlistView) + listButtonIndent);
    setLeft(m_c.removeButton, left(m_c.playlistView) + listButtonIndent);
    setTop(m_c.addButton, H - (height(m_c.addButton) + addButtonFromBottom));
    setWidth(m_c.addButton, width(m_c.playlistView) - listButtonNarrowing);
    setTop(m_c.removeButton, top(m_c.addButton) + height(m_c.addButton));
    setWidth(m_c.removeButton, width(m_c.playlistView) - listButtonNarrowing);
}

void ControlLayout::arrangeCompactView(double W, double H)
{
    // Tops and lefts stay where the full view put them.
    setWidth(m_c.backdrop, W);
    setHeight(m_c.backdrop, H - compactBackdropShorterBy);
    setWidth(m_c.videoArea, W);
    // Down to the client area's bottom at least, where no frame takes its
    // part; the strip then sits at the bottom of what is seen.
    const double client = height(&m_window);
    setHeight(m_c.videoArea, std::max(H - compactVideoShorterBy, client - top(m_c.videoArea)));
    const double below = top(m_c.videoArea) + height(m_c.videoArea) - client;
    m_c.videoArea->setBlackBelowStrip(std::max(0.0, below));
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
