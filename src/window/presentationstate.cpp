#include "window/presentationstate.h"

#include "engine/mediaengine.h"
#include "window/windowplacement.h"

#include <QWidget>

#include <utility>

PresentationState::PresentationState(QWidget &window, WindowPlacement &placement, MediaEngine &engine, QObject *parent)
    : QObject(parent), m_window(window), m_placement(placement), m_engine(engine)
{
}

void PresentationState::setFullScreen(bool on)
{
    if (on) {
        enterFullScreen(EngineOrder::ScalingFirst);
        return;
    }
    if (!m_fullScreen)
        return;
    m_fullScreen = false;
    m_engine.setFullScreen(false);
    // The video area gives the controls back their places before the window
    // leaves full screen, and lays them out again as it resizes.
    emit fullScreenChanged(false);
    m_placement.setWindowState(m_stateBefore & ~Qt::WindowFullScreen);
}

void PresentationState::enterFullScreen(EngineOrder order)
{
    writeFullScreenToEngine(order);
    if (m_fullScreen)
        return;
    m_fullScreen = true;
    m_stateBefore = m_window.windowState();
    // The video area takes the places the controls have now, before the
    // window's new size lays them out again.
    emit fullScreenChanged(true);
    m_placement.setWindowState((m_stateBefore & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | Qt::WindowFullScreen);
}

void PresentationState::setZoom(MediaEngine::DisplaySize zoom)
{
    m_engine.setDisplaySize(zoom);
    if (std::exchange(m_zoom, zoom) != zoom)
        emit zoomChanged(zoom);
}

void PresentationState::setCompact(bool compact)
{
    if (std::exchange(m_compact, compact) != compact)
        emit compactChanged(compact);
}

void PresentationState::setOnTop(bool on)
{
    if (std::exchange(m_onTop, on) != on)
        emit onTopChanged(on);
}

void PresentationState::writeFullScreenToEngine(EngineOrder order)
{
    if (order == EngineOrder::DisplaySizeFirst)
        m_engine.setDisplaySize(MediaEngine::DisplaySize::FullScreen);
    m_engine.setFullScreen(true);
    if (order == EngineOrder::ScalingFirst)
        m_engine.setDisplaySize(MediaEngine::DisplaySize::FullScreen);
}
