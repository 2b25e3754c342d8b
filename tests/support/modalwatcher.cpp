/*
 * A 20 ms timer, which also fires inside the box's own event loop, answers one box per tick.
 */
#include "modalwatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

ModalWatcher::ModalWatcher(QObject *parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::poll);
    m_timer.start(20);
}

void ModalWatcher::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    texts.append(box->text());
    QAbstractButton *yes = box->button(QMessageBox::Yes);
    QAbstractButton *no = box->button(QMessageBox::No);
    // Only a box with both Yes and No follows answerYes; one lacking either is accepted.
    if (yes && no)
        (answerYes ? yes : no)->click();
    else
        box->accept();
}
