#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

// Shows one widget alone over the whole of the top-level window it sits in,
// while the window is full screen: the widget and its parents fill the window
// and every sibling on the way is hidden. Nothing is reparented, so an OpenGL
// child keeps its context. Leaving puts back the widgets' geometry and
// stacking, the siblings that were shown and the keyboard focus. The window's
// own state is not changed here: whoever owns it asks for full screen. Esc,
// pressed in the window while nothing is in front of it, asks to leave.
class FullScreenSwitch final : public QObject
{
    Q_OBJECT

public:
    explicit FullScreenSwitch(QWidget *widget);
    ~FullScreenSwitch() override;

    bool isActive() const { return m_active; }
    void enter();
    void leave();

signals:
    void activeChanged(bool active);
    // Esc was pressed while the widget is shown alone.
    void leaveAsked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Placed
    {
        QPointer<QWidget> widget;
        QRect geometry;
        QPointer<QWidget> above; // the sibling stacked right above it, if any
    };

    bool escapeLeaves(const QObject *receiver) const;
    static QWidget *siblingAbove(const QWidget *w);
    void fill();
    void scheduleFill();
    bool isPlaced(const QObject *o) const;

    QWidget *m_widget;
    bool m_active = false;
    bool m_fillQueued = false;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus; // where the keyboard focus was
    QList<Placed> m_chain;     // the widget and its parents below the window
    QList<QPointer<QWidget>> m_hidden; // siblings hidden on the way in
};
