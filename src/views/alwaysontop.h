#pragma once

#include <QObject>

class QAction;
class QWidget;
class SettingsStore;

// Always on top: the check mark of its View menu item is the state, applied to
// the window and saved under "WinPos"/"WinPos" on each click.
class AlwaysOnTop final : public QObject
{
    Q_OBJECT

public:
    AlwaysOnTop(QWidget &window, QAction *itmOnTop, SettingsStore &store, QObject *parent = nullptr);

    // Checks the item and applies it when the saved state is "OnTop".
    void restore();
    // Makes the window topmost or not as the check mark says; tells the user when that fails.
    void setOnTop();
    // Mode 1 makes the window stay above others, mode 0 not; any other mode fails.
    static bool SetTopMost(int mode, QWidget *window);

private:
    void clicked();

    QWidget &m_window;
    QAction *m_itmOnTop;
    SettingsStore &m_store;
};
