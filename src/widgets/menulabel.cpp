/*
 * Hooks the accessibility factory up with each label built and turns mouse presses into
 * mouseDown().
 */
#include "widgets/menulabel.h"

#include "widgets/accessiblefactory.h"

#include <QMouseEvent>

MenuLabel::MenuLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    accessiblefactory::install();
}

void MenuLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseDown();
}
