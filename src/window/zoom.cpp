/*
 * Turns a click on a zoom item into a request to the presentation, and the presentation's
 * zoomChanged signal back into check marks, so the marks follow the zoom wherever it was changed
 * from. Full screen goes straight to the presentation and passes through neither method.
 */
#include "window/zoom.h"

#include "window/controllayout.h"
#include "window/presentationstate.h"

#include <QAction>
#include <QActionGroup>

#include <utility>

Zoom::Zoom(PresentationState &presentation, const Items &items, ControlLayout &layout, QObject *parent)
    : QObject(parent), m_presentation(presentation),
      m_layout(layout), m_items{{{items.halfSizeAction, MediaEngine::DisplaySize::Half},
                                 {items.normalSizeAction, MediaEngine::DisplaySize::Normal},
                                 {items.doubleSizeAction, MediaEngine::DisplaySize::Double},
                                 {items.fitToSizeAction, MediaEngine::DisplaySize::Fit}}}
{
    // An exclusive group: the clicked item takes the mark, even when it had it.
    auto *group = new QActionGroup(this);
    for (const auto &[item, size] : m_items) {
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, size = size] { zoomTo(size); });
    }
    connect(&presentation, &PresentationState::zoomChanged, this, &Zoom::showZoom);
    // The signal tells only of later changes, so the marks are set once for the zoom already in
    // force.
    showZoom(presentation.zoom());
    connect(items.fullScreenAction, &QAction::triggered, &presentation,
            [&presentation] { presentation.enterFullScreen(PresentationState::EngineOrder::ScalingFirst); });
}

void Zoom::zoomTo(MediaEngine::DisplaySize size)
{
    m_presentation.setZoom(size);
    // Tests the size asked for, not a change: choosing Normal again lays the controls out again.
    if (size == MediaEngine::DisplaySize::Normal)
        m_layout.arrangeControls();
}

void Zoom::showZoom(MediaEngine::DisplaySize size)
{
    for (const auto &[item, itemSize] : m_items)
        item->setChecked(itemSize == size);
}
