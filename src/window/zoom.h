#pragma once

#include "engine/mediaengine.h"

#include <QObject>

class ControlLayout;
class PresentationState;
class QAction;

// The Zoom items and Full screen of the View menu. Exactly one zoom item
// carries the check mark, the one that set the engine's display size last;
// "100%" also lays the window out again. Full screen, asked of the window's
// presentation, changes no mark.
class Zoom final : public QObject
{
    Q_OBJECT

public:
    struct Items
    {
        QAction *halfSizeAction;
        QAction *normalSizeAction;
        QAction *doubleSizeAction;
        QAction *fitToSizeAction;
        QAction *fullScreenAction;
    };

    Zoom(MediaEngine &engine, PresentationState &presentation, const Items &items, ControlLayout &layout,
         QObject *parent = nullptr);

private:
    void zoomTo(MediaEngine::DisplaySize size);

    MediaEngine &m_engine;
    ControlLayout &m_layout;
};
