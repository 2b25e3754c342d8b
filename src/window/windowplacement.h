#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QRect>

#include <optional>

class QWidget;

// Where the window is and how large, frame included, driven by the events the
// window receives. Qt moves the frame but sizes the client area, and a window
// manager frames a window, changes its borders with its state and answers
// state changes later. So an outer geometry asked for here is kept as the
// target and applied again, less the frame, each time the window reports a
// frame different from the one it was applied with; it is done once the
// window, shown, reports the frame it was applied with. Without a window
// manager there is no frame and the first application is final.
//
// Leaving maximised or full screen, a window manager answers with a geometry
// of its own, after the state change has been reported: a target set then
// waits for that answer, a frame other than the one the window left with the
// normal state's borders, so that it is not undone by it. One that gives the
// window back the very frame it left moves nothing; under X11 its answer is
// then the window's state property, rewritten without the state left.
//
// Without a window manager nobody acts on the full-screen state: the window
// takes the screen itself.
//
// Under X11 a window manager may change the frame's borders after the last
// move or resize the window was told of (say, once a maximised window has
// lost them); Qt then reads the new borders but sends no event. The window's
// property change is watched for that.
//
// It also remembers the outer geometry the window last had in the normal
// state (neither maximised, full screen nor minimised), which is what a
// maximised or full-screen window returns to and what is worth storing.
class WindowPlacement final : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit WindowPlacement(QWidget &window, QObject *parent = nullptr);

    // The outer geometry in pixels, fitted onto the screen it is nearest to:
    // where it fits, wholly; where it does not, its top-left part.
    void setOuterGeometry(const QRect &outer);
    // The outer size, the frame's top-left corner staying where it is.
    void setOuterSize(const QSize &outer);
    // Sets the state; leaving maximised or full screen for the normal state
    // goes back to the normal outer geometry, or to normalOuter when given.
    void setWindowState(Qt::WindowStates state, std::optional<QRect> normalOuter = {});

    // The outer geometry of the normal state: the target while one is kept.
    QRect normalOuterGeometry() const;

signals:
    // The frame's geometry or its borders changed: lay the window out again.
    void outerGeometryChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void apply();
    void stateLeftAnswered();
    void frameReported();
    void stateReported();
    bool hasNormalBorders() const;
    bool isManaged() const;
    QRect fittedOnScreen(const QRect &outer) const;

    QWidget &m_window;
    std::optional<QRect> m_target;
    // The frame of the maximised or full-screen window just left, while the
    // window manager's answer is awaited.
    std::optional<QRect> m_leftFrame;
    bool m_fullScreenAsked = false;
    // The X11 properties of the frame's borders and of the window's state, where there are some.
    quint32 m_frameExtentsAtom = 0;
    quint32 m_stateAtom = 0;
    QMargins m_appliedMargins;
    QRect m_normal;
    QMargins m_normalMargins; // the frame's borders in the normal state, where known
    QRect m_lastFrame;
    QMargins m_lastMargins;
};
