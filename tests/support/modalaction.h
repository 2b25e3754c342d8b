#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal widget of type T (a file dialog, a message box) that
// the code under test shows inside its own exec(): polls for it, stops polling
// and runs the action, which must close the widget; with Repeat it then goes on
// watching for the next one. Lives on the test's stack around the calls that
// show the widget.
template <typename T>
class ModalAction final
{
public:
    enum Mode { Once, Repeat };

    explicit ModalAction(std::function<void(T &)> act, Mode mode = Once)
        : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, mode] {
            T *modal = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible())
                return;
            m_timer.stop();
            m_seen = true;
            m_act(*modal);
            if (mode == Repeat)
                m_timer.start();
        });
        m_timer.start();
    }

    bool seen() const { return m_seen; }

private:
    std::function<void(T &)> m_act;
    QTimer m_timer;
    bool m_seen = false;
};
