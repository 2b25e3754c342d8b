#include "ui/labelmenubar.h"

#include "common/twips.h"
#include "ui/menulabel.h"

#include <QMenu>

LabelMenuBar::LabelMenuBar(QWidget &window, QWidget &mediaPlayer1, Entry file, Entry view, Entry play, Entry help,
                           QObject *parent)
    : QObject(parent), m_window(window), m_mediaPlayer1(mediaPlayer1), m_file(file), m_view(view), m_play(play),
      m_help(help)
{
    connect(m_file.label, &MenuLabel::mouseDown, this, &LabelMenuBar::popUpFile);
    connect(m_view.label, &MenuLabel::mouseDown, this, &LabelMenuBar::popUpView);
    connect(m_play.label, &MenuLabel::mouseDown, this, &LabelMenuBar::popUpPlay);
    connect(m_help.label, &MenuLabel::mouseDown, this, &LabelMenuBar::popUpHelp);
}

void LabelMenuBar::popUpFile()
{
    popUp(m_file.menu, 0);
}

void LabelMenuBar::popUpView()
{
    popUp(m_view.menu, leftTwips(m_view.label));
}

void LabelMenuBar::popUpPlay()
{
    popUp(m_play.menu, leftTwips(m_play.label));
}

void LabelMenuBar::popUpHelp()
{
    popUp(m_help.menu, leftTwips(m_help.label));
}

double LabelMenuBar::leftTwips(const QWidget *label) const
{
    return twips::fromPixelsX(label->mapTo(&m_window, QPoint(0, 0)).x(), m_window);
}

void LabelMenuBar::popUp(QMenu *menu, double xTwips)
{
    // The video area's top is read now: the layout may have moved it.
    const double yTwips = twips::fromPixelsY(m_mediaPlayer1.mapTo(&m_window, QPoint(0, 0)).y(), m_window);
    menu->exec(m_window.mapToGlobal(twips::toPixels(xTwips, yTwips, m_window)));
}
