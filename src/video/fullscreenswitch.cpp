#include "video/fullscreenswitch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>

// The application's filter sees the events of every widget: Esc wherever the
// focus is, and the window's and the placed widgets' moves and resizes. It is
// installed once, here: a filter installed while an event is delivered (the
// key that asks for full screen) makes Qt run the other filters on that event
// again.
FullScreenSwitch::FullScreenSwitch(QWidget *widget) : QObject(widget), m_widget(widget)
{
    if (qApp)
        qApp->installEventFilter(this);
}

FullScreenSwitch::~FullScreenSwitch()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void FullScreenSwitch::enter()
{
    if (m_active)
        return;
    m_window = m_widget->window();
    m_focus = m_window->focusWidget();
    m_chain.clear();
    m_hidden.clear();
    for (QWidget *w = m_widget; w != m_window; w = w->parentWidget()) {
        m_chain.append({w, w->geometry(), siblingAbove(w)});
        for (QObject *child : w->parentWidget()->children()) {
            auto *sibling = qobject_cast<QWidget *>(child);
            if (sibling && sibling != w && !sibling->isWindow() && !sibling->isHidden()) {
                sibling->hide();
                m_hidden.append(sibling);
            }
        }
    }
    m_active = true;
    fill();
    m_widget->setFocus(Qt::OtherFocusReason);
    emit activeChanged(true);
}

void FullScreenSwitch::leave()
{
    if (!m_active)
        return;
    m_active = false;
    for (const Placed &placed : std::as_const(m_chain)) {
        if (!placed.widget)
            continue;
        placed.widget->setGeometry(placed.geometry);
        if (placed.above)
            placed.widget->stackUnder(placed.above);
    }
    for (const QPointer<QWidget> &sibling : std::as_const(m_hidden)) {
        if (sibling)
            sibling->show();
    }
    if (m_focus)
        m_focus->setFocus(Qt::OtherFocusReason);
    emit activeChanged(false);
}

QWidget *FullScreenSwitch::siblingAbove(const QWidget *w)
{
    // Siblings are stacked in the order of their parent's children.
    const QObjectList &siblings = w->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
        auto *sibling = qobject_cast<QWidget *>(siblings[i]);
        if (sibling && !sibling->isWindow())
            return sibling;
    }
    return nullptr;
}

void FullScreenSwitch::fill()
{
    m_fillQueued = false;
    if (!m_active)
        return;
    for (const Placed &placed : std::as_const(m_chain)) {
        if (!placed.widget)
            continue;
        placed.widget->setGeometry(placed.widget->parentWidget()->rect());
        placed.widget->raise();
    }
}

// The window lays its controls out again when its size changes; put the
// widget back over the whole window once that is done.
void FullScreenSwitch::scheduleFill()
{
    if (m_fillQueued)
        return;
    m_fillQueued = true;
    QMetaObject::invokeMethod(this, &FullScreenSwitch::fill, Qt::QueuedConnection);
}

bool FullScreenSwitch::isPlaced(const QObject *o) const
{
    return std::any_of(m_chain.cbegin(), m_chain.cend(), [o](const Placed &p) { return p.widget == o; });
}

bool FullScreenSwitch::escapeLeaves(const QObject *receiver) const
{
    // Esc closes what is in front first: a menu, a dialog, another window.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    if (const auto *widget = qobject_cast<const QWidget *>(receiver))
        return widget->window() == m_window;
    return m_window && receiver == m_window->windowHandle();
}

bool FullScreenSwitch::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_active)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && escapeLeaves(watched)) {
            // Claim Esc before any shortcut of the window can take it.
            event->accept();
            if (event->type() == QEvent::KeyPress)
                emit leaveAsked();
            return true;
        }
        break;
    case QEvent::Resize:
    case QEvent::Move:
        if (watched == m_window || isPlaced(watched))
            scheduleFill();
        break;
    default:
        break;
    }
    return false;
}

