#pragma once

#include <QLabel>

// A label of the menu bar row: a press of any mouse button on it is reported
// as mouseDown(), which pops up its menu.
class MenuLabel final : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void mouseDown();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
