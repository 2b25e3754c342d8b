/*
 * Accepts a press so the parent widget does not get it, then emits mouseDown().
 */
#include "ui/menulabel.h"

#include "ui/accessiblefactory.h"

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
