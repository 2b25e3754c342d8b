#pragma once

#include <QSize>

#include <array>

class PresentationState;
class VideoArea;
class QWidget;

// Places the window's controls for its current outer size, in twips, with no
// layout manager. The full view shares the window between the video area, the
// transport row, the list and its two buttons; the compact view sizes only the
// video area and its backdrop. Each size is worked out from the outer size and
// from what the controls report after the earlier steps of the same run.
class ControlLayout final
{
public:
    // The controls that are placed; the window owns them.
    struct Controls
    {
        QWidget *backdrop;
        VideoArea *videoArea;
        QWidget *previousButton;
        QWidget *playButton;
        QWidget *pauseButton;
        QWidget *stopButton;
        QWidget *nextButton;
        QWidget *openButton;
        QWidget *muteButton;
        QWidget *playlistView;
        QWidget *addButton;
        QWidget *removeButton;
        QWidget *listLabel;

        // The transport row from left to right.
        std::array<QWidget *, 7> transportRow() const
        {
            return {previousButton, playButton, pauseButton, stopButton, nextButton, openButton, muteButton};
        }
    };

    // The presentation's view chooses the layout.
    ControlLayout(QWidget &window, const Controls &controls, const PresentationState &presentation);

    // Idempotent: every run recomputes everything from the outer size. The
    // window's minimum size follows the view and the frame first.
    void arrangeControls();
    // The smallest outer size, in pixels, that keeps every control of the
    // view usable and apart; the compact view has a smaller one.
    QSize minimumSize() const;
    // Gives the window minimumSize(), less the frame, as its minimum client
    // size; only when that has changed, so a minimum set otherwise stays
    // until the view or the frame changes.
    void keepMinimumSize();

    const Controls &controls() const { return m_c; }

private:
    void arrangeFullView(double W, double H);
    void arrangeCompactView(double W, double H);

    // Reads and writes in twips; a negative width or height is not taken.
    double left(const QWidget *w) const;
    double top(const QWidget *w) const;
    double width(const QWidget *w) const;
    double height(const QWidget *w) const;
    void setLeft(QWidget *w, double tw);
    void setTop(QWidget *w, double tw);
    void setWidth(QWidget *w, double tw);
    void setHeight(QWidget *w, double tw);

    QWidget &m_window;
    Controls m_c;
    const PresentationState &m_presentation;
    QSize m_minimumClientSize;
};
