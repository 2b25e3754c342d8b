#include "widgets/labelmenubar.h"

#include "widgets/accessiblefactory.h"
#include "widgets/menulabel.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace {

// The menu that holds menu as a submenu, nullptr for a top menu.
QMenu *parentMenu(const QMenu &menu)
{
    for (QObject *holder : menu.menuAction()->associatedObjects()) {
        if (auto *parent = qobject_cast<QMenu *>(holder))
            return parent;
    }
    return nullptr;
}

QAction *firstEnabledItem(const QMenu &menu)
{
    for (QAction *action : menu.actions()) {
        if (!action->isSeparator() && action->isVisible() && action->isEnabled())
            return action;
    }
    return nullptr;
}

} // namespace

LabelMenuBar::LabelMenuBar(QWidget &window, QWidget &mediaPlayer1, Entry file, Entry view, Entry play, Entry help,
                           Entry list, QObject *parent)
    : QObject(parent), m_window(window), m_mediaPlayer1(mediaPlayer1), m_entries{file, view, play, help, list}
{
    accessiblefactory::install();
    // What a press on each label does (the keyboard presses the labels too).
    connect(file.label, &MenuLabel::mouseDown, this, [this, file] { popUp(file.menu, 0); });
    for (const Entry &entry : {view, play, help}) {
        connect(entry.label, &MenuLabel::mouseDown, this,
                [this, entry] { popUp(entry.menu, entry.label->mapTo(&m_window, QPoint(0, 0)).x()); });
    }
    // Keys reach the open menu, or its open submenu, which may be made as it opens.
    qApp->installEventFilter(this);
}

LabelMenuBar *LabelMenuBar::of(const QWidget &window)
{
    return window.findChild<LabelMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
}

QList<MenuLabel *> LabelMenuBar::labels() const
{
    QList<MenuLabel *> out;
    for (const Entry &entry : m_entries)
        out.append(entry.label);
    return out;
}

void LabelMenuBar::popUp(QMenu *menu, int x)
{
    // The video area's top is read now: the layout may have moved it.
    const int y = m_mediaPlayer1.mapTo(&m_window, QPoint(0, 0)).y();
    menu->exec(m_window.mapToGlobal(QPoint(x, y)));
}

int LabelMenuBar::entryOf(QMenu *menu) const
{
    for (QMenu *m = menu; m; m = parentMenu(*m)) {
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].menu == m)
                return int(i);
        }
    }
    return -1;
}

bool LabelMenuBar::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::Show)
        return false;
    auto *menu = qobject_cast<QMenu *>(watched);
    if (!menu || entryOf(menu) < 0)
        return false;
    if (type == QEvent::Show) {
        if (!parentMenu(*menu) && QGuiApplication::mouseButtons() == Qt::NoButton)
            menu->setActiveAction(firstEnabledItem(*menu));
        return false;
    }
    const int key = static_cast<QKeyEvent *>(event)->key();
    return (key == Qt::Key_Left || key == Qt::Key_Right) && moveToNeighbour(*menu, key);
}

bool LabelMenuBar::moveToNeighbour(QMenu &menu, int key)
{
    const bool forward = (key == Qt::Key_Right) != menu.isRightToLeft();
    if (!forward && parentMenu(menu))
        return false; // closes the submenu
    const QAction *active = menu.activeAction();
    if (forward && active && active->menu() && active->isEnabled())
        return false; // opens the submenu

    const int from = entryOf(&menu);
    const int n = int(m_entries.size());
    int to = from;
    do
        to = (to + (forward ? 1 : n - 1)) % n;
    while (to != from && !m_entries[to].label->isVisible());
    if (to == from)
        return false;

    for (QMenu *m = &menu; m; m = parentMenu(*m))
        m->close();
    // Once the closed menu's exec() has returned.
    QTimer::singleShot(0, m_entries[to].label, &MenuLabel::press);
    return true;
}
