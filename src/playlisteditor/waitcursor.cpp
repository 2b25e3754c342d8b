/*
 * One constructor overrides the pointer for the whole application, the other widget by widget, and
 * the destructor undoes whichever ran.
 */
#include "playlisteditor/waitcursor.h"

#include <QApplication>

WaitCursor::WaitCursor()
    : m_overridden(true)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::WaitCursor(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets) {
        // cursor() can also return a parent's pointer, so the attribute records whether the widget
        // had its own.
        m_saved.push_back({w, w->cursor(), w->testAttribute(Qt::WA_SetCursor)});
        w->setCursor(Qt::WaitCursor);
    }
}

WaitCursor::~WaitCursor()
{
    if (m_overridden)
        QApplication::restoreOverrideCursor();
    for (const Saved &s : m_saved) {
        // The widget was deleted in the meantime.
        if (!s.widget)
            continue;
        if (s.wasSet)
            s.widget->setCursor(s.cursor);
        else
            s.widget->unsetCursor();
    }
}
