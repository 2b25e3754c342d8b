#pragma once

#include <QObject>

class MenuLabel;
class QMenu;
class QWidget;

// The row of labels that serves as the window's menu bar: a press of any mouse
// button on "File", "View", "Play" or "Help" pops up its menu just below the
// row, at the video area's top. The File menu opens at the window's left edge,
// the others at their label's left edge. The pop-ups are modal (exec()).
class LabelMenuBar final : public QObject
{
    Q_OBJECT

public:
    struct Entry
    {
        MenuLabel *label;
        QMenu *menu;
    };

    LabelMenuBar(QWidget &window, QWidget &mediaPlayer1, Entry file, Entry view, Entry play, Entry help,
                 QObject *parent = nullptr);

private:
    // Pops the menu up at x pixels from the window's left edge, at the video area's top.
    void popUp(QMenu *menu, int x);

    QWidget &m_window;
    QWidget &m_mediaPlayer1;
};
