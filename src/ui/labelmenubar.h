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
    // What a press on each label does (the keyboard presses the labels too).
    void popUpFile();
    void popUpView();
    void popUpPlay();
    void popUpHelp();
    // Pops the menu up at x twips from the window's left edge, at the video area's top.
    void popUp(QMenu *menu, double xTwips);
    double leftTwips(const QWidget *label) const;

    QWidget &m_window;
    QWidget &m_mediaPlayer1;
    Entry m_file;
    Entry m_view;
    Entry m_play;
    Entry m_help;
};
