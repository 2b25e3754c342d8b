#pragma once

#include <QLabel>

// A label of the menu bar row: a press of any mouse button on it is reported
// as mouseDown(), which pops up its menu; the keyboard presses it with press().
class MenuLabel final : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Does what a mouse press on the label does.
    void press() { emit mouseDown(); }

signals:
    void mouseDown();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
