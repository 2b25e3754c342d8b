#pragma once

#include <QKeySequence>
#include <QLabel>

// A label of the menu bar row: a press of any mouse button on it is reported
// as mouseDown(), which pops up its menu; the keyboard presses it with press().
// Assistive technology sees a menu item whose "Press" action presses it, with
// the key that does the same (keyBinding()).
class MenuLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit MenuLabel(const QString &text, QWidget *parent = nullptr);

    // Does what a mouse press on the label does.
    void press() { emit mouseDown(); }

    void setKeyBinding(const QKeySequence &keys) { m_keyBinding = keys; }
    QKeySequence keyBinding() const { return m_keyBinding; }

signals:
    void mouseDown();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QKeySequence m_keyBinding;
};
