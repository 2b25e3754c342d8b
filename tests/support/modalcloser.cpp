/*
 * A timer ticks every 10 ms, also inside a menu's or dialog's own event loop, and each tick takes
 * one window: record, hook, close.
 */
#include "modalcloser.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>

ModalCloser::ModalCloser(Hook hook, QObject *parent)
    : QObject(parent), m_hook(std::move(hook))
{
    connect(&m_timer, &QTimer::timeout, this, &ModalCloser::poll);
    m_timer.start(10);
}

QStringList ModalCloser::names() const
{
    QStringList out;
    for (const Closed &c : closed)
        out.append(c.objectName.isEmpty() ? c.className : c.objectName);
    return out;
}

void ModalCloser::poll()
{
    // A menu opened over a dialog goes first; the dialog waits for a later tick.
    QWidget *w = QApplication::activePopupWidget();
    if (!w)
        w = QApplication::activeModalWidget();
    if (!w || !w->isVisible())
        return;
    const auto *box = qobject_cast<QMessageBox *>(w);
    // Recorded before the hook, which may close the window; one still open next tick is recorded
    // again.
    closed.append({QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->windowTitle(),
                   box ? box->text() : QString(), w->pos()});
    if (m_hook && m_hook(w))
        return;
    if (auto *dialog = qobject_cast<QDialog *>(w))
        dialog->reject();
    else
        w->close();
}
