#pragma once

#include <QIcon>
#include <QPushButton>

#include <functional>

// A graphical command button: a picture and no caption text. The picture is
// scaled into the button keeping its proportions, so it stays sharp at any
// button size, and a dotted frame shows the keyboard focus. Its accessible name is
// its tooltip.
//
// A checkable one is a toggle that shows the state it is given: a click only
// reports clicked(), whose handler sets the new state (setChecked) along with
// the picture, so the check is always what the picture shows. Assistive
// technology sees a check box whose "Toggle" action clicks it.
//
// A button can also offer a level to assistive technology, apart from its
// check (the mute button's volume): a value in a range, which a screen
// reader reads and sets; a value it sets comes as valueRequested().
//
// A click's pressed and released looks are drawn with the rest of the
// window's next drawing, not each in a drawing of its own before anything
// else: what the click changes elsewhere (the list after Remove) reaches the
// screen with the released button at once.
class PictureButton final : public QPushButton
{
    Q_OBJECT

public:
    explicit PictureButton(const QString &picture, QWidget *parent = nullptr);

    void setPicture(const QString &picture);
    QString picture() const { return m_picture; }
    // Fills the face inside the border with the button colour, for a picture
    // drawn on that colour: the style's shaded face would frame it as a box.
    void setPlainFace(bool plain);

    struct Value
    {
        int current = 0, minimum = 0, maximum = 0, step = 1;
    };
    void setValueRange(int minimum, int maximum, int step);
    // Tells assistive technology of the change.
    void setValue(int value);
    bool hasValue() const { return m_hasValue; }
    const Value &value() const { return m_value; }

signals:
    void valueRequested(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    void nextCheckState() override;

private:
    // The button's own drawing at once (QAbstractButton repaints on a press
    // and a release) becomes a request for the next drawing.
    void drawnLater(const std::function<void()> &handle);

    QString m_picture;
    QIcon m_icon;
    bool m_plainFace = false;
    bool m_hasValue = false;
    Value m_value;
};
