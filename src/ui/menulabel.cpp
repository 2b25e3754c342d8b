#include "ui/menulabel.h"

#include <QMouseEvent>

void MenuLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseDown();
}
