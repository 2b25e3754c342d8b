#pragma once

#include "engine/mediaengine.h"

#include <QObject>

#include <array>
#include <utility>

class ControlLayout;
class PresentationState;
class QAction;

// The Zoom items and Full screen of the View menu, which ask the window's
// presentation. Exactly one zoom item carries the check mark, the one of the
// presentation's zoom; "100%" also lays the window out again. Full screen
// changes no mark.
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

    Zoom(PresentationState &presentation, const Items &items, ControlLayout &layout, QObject *parent = nullptr);

private:
    void zoomTo(MediaEngine::DisplaySize size);
    void showZoom(MediaEngine::DisplaySize size);

    PresentationState &m_presentation;
    ControlLayout &m_layout;
    std::array<std::pair<QAction *, MediaEngine::DisplaySize>, 4> m_items;
};
