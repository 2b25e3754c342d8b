/*
 * Each zoom item is tied to one display size, which its triggered signal passes to the engine.
 * Full screen takes its own path and sets both the engine's full-screen mode and its display size.
 */
#include "views/zoom.h"

#include "views/controllayout.h"

#include <QAction>
#include <QActionGroup>

#include <utility>

Zoom::Zoom(MediaEngine &engine, const Items &items, ControlLayout &layout, QObject *parent)
    : QObject(parent), m_engine(engine), m_layout(layout)
{
    using Size = MediaEngine::DisplaySize;
    // An exclusive group: the clicked item takes the mark, even when it had it.
    auto *group = new QActionGroup(this);
    const std::pair<QAction *, Size> zooms[] = {{items.itmHalfSize, Size::Half},
                                                {items.itmNormalSize, Size::Normal},
                                                {items.itmDoubleSize, Size::Double},
                                                {items.itmFittoSize, Size::Fit}};
    for (const auto &[item, size] : zooms) {
        group->addAction(item);
        // The size is copied into the lambda: the loop's binding refers to the local array, which
        // is gone once the constructor returns.
        connect(item, &QAction::triggered, this, [this, size = size] { zoomTo(size); });
    }
    // Left out of the group, so that triggering it cannot take the mark from the chosen zoom.
    connect(items.itmFullscr, &QAction::triggered, this, &Zoom::fullScreen);
}

void Zoom::zoomTo(MediaEngine::DisplaySize size)
{
    m_engine.setDisplaySize(size);
    if (size == MediaEngine::DisplaySize::Normal)
        m_layout.arrangeControls();
}

void Zoom::fullScreen()
{
    m_engine.setFullScreen(true);
    m_engine.setDisplaySize(MediaEngine::DisplaySize::FullScreen);
}
