#include "ui/labelmenubar.h"

#include "ui/menulabel.h"

#include <QMenu>

LabelMenuBar::LabelMenuBar(QWidget &window, QWidget &mediaPlayer1, Entry file, Entry view, Entry play, Entry help,
                           QObject *parent)
    : QObject(parent), m_window(window), m_mediaPlayer1(mediaPlayer1)
{
    // What a press on each label does (the keyboard presses the labels too).
    connect(file.label, &MenuLabel::mouseDown, this, [this, file] { popUp(file.menu, 0); });
    for (const Entry &entry : {view, play, help}) {
        connect(entry.label, &MenuLabel::mouseDown, this,
                [this, entry] { popUp(entry.menu, entry.label->mapTo(&m_window, QPoint(0, 0)).x()); });
    }
}

void LabelMenuBar::popUp(QMenu *menu, int x)
{
    // The video area's top is read now: the layout may have moved it.
    const int y = m_mediaPlayer1.mapTo(&m_window, QPoint(0, 0)).y();
    menu->exec(m_window.mapToGlobal(QPoint(x, y)));
}
