#pragma once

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
// It also remembers the outer geometry the window last had in the normal
// state (neither maximised, full screen nor minimised), which is what a
// maximised or full-screen window returns to and what is worth storing.
class WindowPlacement final : public QObject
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

private:
    void apply();
    void frameReported();
    QRect fittedOnScreen(const QRect &outer) const;

    QWidget &m_window;
    std::optional<QRect> m_target;
    QMargins m_appliedMargins;
    QRect m_normal;
    QRect m_lastFrame;
    QMargins m_lastMargins;
};
