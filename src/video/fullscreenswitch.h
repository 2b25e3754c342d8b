#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

// Shows one widget alone over the whole screen, on the top-level window it
// sits in: the window goes full screen, the widget and its parents fill it
// and every sibling on the way is hidden. Nothing is reparented, so an OpenGL
// child keeps its context. Esc leaves; leaving puts back the window's
// geometry and state, the widgets' geometry and stacking, and the siblings
// that were shown.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Placed
    {
        QPointer<QWidget> widget;
        QRect geometry;
        QPointer<QWidget> above; // the sibling stacked right above it, if any
    };

    void restoreWindow();
    bool escapeLeaves(const QObject *receiver) const;
    void undoShrinkByFrame();
    static QWidget *siblingAbove(const QWidget *w);
    void fill();
    void scheduleFill();
    bool isPlaced(const QObject *o) const;

    QWidget *m_widget;
    bool m_active = false;
    bool m_fillQueued = false;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus; // where the keyboard focus was
    QByteArray m_windowGeometry;
    QSize m_windowSize; // the client size, which the saved geometry may not give back
    QTimer *m_settleTimer; // runs after leaving: a late shrink by the frame is undone
    Qt::WindowStates m_windowState;
    QList<Placed> m_chain;              // the widget and its parents below the window
    QList<QPointer<QWidget>> m_hidden;  // siblings hidden on the way in
};
