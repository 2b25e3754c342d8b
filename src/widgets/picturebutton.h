#pragma once

#include <QIcon>
#include <QPushButton>

// A graphical command button: a picture and no caption text. The picture is
// scaled into the button keeping its proportions, so it stays sharp at any
// button size, and a dotted frame shows the keyboard focus. Its accessible name is
// its tooltip.
//
// A checkable one is a toggle that shows the state it is given: a click only
// reports clicked(), whose handler sets the new state (setChecked) along with
// the picture, so the check is always what the picture shows. Assistive
// technology sees a check box whose "Toggle" action clicks it.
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

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void nextCheckState() override;

private:
    QString m_picture;
    QIcon m_icon;
    bool m_plainFace = false;
};
