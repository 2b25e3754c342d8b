#pragma once

#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <vector>

// Shows the wait pointer for as long as it lives, whatever way the scope is
// left: over the whole application, or over some widgets only, each of which
// gets its own pointer back afterwards.
class WaitCursor final
{
public:
    WaitCursor();
    explicit WaitCursor(std::initializer_list<QWidget *> widgets);
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    struct Saved
    {
        QPointer<QWidget> widget;
        QCursor cursor;
        bool wasSet;
    };
    std::vector<Saved> m_saved;
    bool m_overridden = false;
};
