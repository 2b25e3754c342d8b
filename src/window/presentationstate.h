#pragma once

#include "engine/mediaengine.h"

#include <QObject>

class QWidget;
class WindowPlacement;

// How the window is presented: the full or the compact view, whether it
// shows the video alone over the whole screen, the zoom of the picture, and
// whether it stays on top. This is the one owner of that state; it emits each
// change once, and the View menu's items, Alt+Enter and the video area only
// ask it and show it. The normal geometry is WindowPlacement's, which follows
// the window's events.
//
// Entering full screen makes the engine's two writes (the picture scaled to the screen,
// display size FullScreen) in the order the caller gives, then the window goes
// full screen through WindowPlacement; leaving gives the window back the state
// it had, and WindowPlacement its normal geometry.
class PresentationState final : public QObject
{
    Q_OBJECT

public:
    // The order of the engine's two writes on entering full screen: the View
    // menu's item scales first, Alt+Enter sets the display size first.
    enum class EngineOrder { ScalingFirst, DisplaySizeFirst };

    PresentationState(QWidget &window, WindowPlacement &placement, MediaEngine &engine, QObject *parent = nullptr);

    bool isFullScreen() const { return m_fullScreen; }
    // On as the View menu's item asks; off back to the window's state before.
    void setFullScreen(bool on);
    // A request made again while full screen writes to the engine and changes nothing else.
    void enterFullScreen(EngineOrder order);

    // Half, Normal, Double or Fit; Fit when the window is made.
    MediaEngine::DisplaySize zoom() const { return m_zoom; }
    // Written to the engine even when it is the zoom already.
    void setZoom(MediaEngine::DisplaySize zoom);

    // The view alone: CompactView follows it, and the layout reads it.
    bool isCompact() const { return m_compact; }
    void setCompact(bool compact);

    // The state alone: AlwaysOnTop applies it to the window and saves it.
    bool isOnTop() const { return m_onTop; }
    void setOnTop(bool on);

signals:
    void fullScreenChanged(bool fullScreen);
    void zoomChanged(MediaEngine::DisplaySize zoom);
    void onTopChanged(bool onTop);
    void compactChanged(bool compact);

private:
    void writeFullScreenToEngine(EngineOrder order);

    QWidget &m_window;
    WindowPlacement &m_placement;
    MediaEngine &m_engine;
    bool m_fullScreen = false;
    MediaEngine::DisplaySize m_zoom = MediaEngine::DisplaySize::Fit;
    bool m_onTop = false;
    bool m_compact = false;
    Qt::WindowStates m_stateBefore; // the window's state when full screen was entered
};
