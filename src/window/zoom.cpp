#include "window/zoom.h"

#include "window/controllayout.h"
#include "window/presentationstate.h"

#include <QAction>
#include <QActionGroup>

#include <utility>

Zoom::Zoom(MediaEngine &engine, PresentationState &presentation, const Items &items, ControlLayout &layout,
           QObject *parent)
    : QObject(parent), m_engine(engine), m_layout(layout)
{
    using Size = MediaEngine::DisplaySize;
    // An exclusive group: the clicked item takes the mark, even when it had it.
    auto *group = new QActionGroup(this);
    const std::pair<QAction *, Size> zooms[] = {{items.halfSizeAction, Size::Half},
                                                {items.normalSizeAction, Size::Normal},
                                                {items.doubleSizeAction, Size::Double},
                                                {items.fitToSizeAction, Size::Fit}};
    for (const auto &[item, size] : zooms) {
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, size = size] { zoomTo(size); });
    }
    connect(items.fullScreenAction, &QAction::triggered, &presentation,
            [&presentation] { presentation.enterFullScreen(PresentationState::EngineOrder::ScalingFirst); });
}

void Zoom::zoomTo(MediaEngine::DisplaySize size)
{
    m_engine.setDisplaySize(size);
    if (size == MediaEngine::DisplaySize::Normal)
        m_layout.arrangeControls();
}
