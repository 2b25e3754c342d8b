#pragma once

#include <QObject>

class PresentationState;
class QAction;
class QWidget;
class SettingsStore;

// Always on top: the presentation's state, which the check mark of its View
// menu item shows; each click inverts it, applies it to the window and saves
// it under "WinPos"/"WinPos". Wayland has no protocol for it: there the state
// stays as the user set it, and the first click that asks for it tells the
// user, as a positioning failure is told.
class AlwaysOnTop final : public QObject
{
    Q_OBJECT

public:
    AlwaysOnTop(QWidget &window, PresentationState &presentation, QAction *onTopAction, SettingsStore &store,
                QObject *parent = nullptr);

    // Takes the state and applies it when the saved state is "OnTop".
    void restore();
    // Makes the window topmost or not as the state says; tells the user when that fails.
    void setOnTop();
    // Whether the window system lets a window keep itself above the others.
    static bool isSupported();
    // Mode 1 makes the window stay above others, mode 0 not; any other mode fails.
    static bool setTopMost(int mode, QWidget *window);

private:
    void clicked();
    void reportFailure(const QString &detail = {});

    QWidget &m_window;
    PresentationState &m_presentation;
    SettingsStore &m_store;
    bool m_toldUnsupported = false;
};
