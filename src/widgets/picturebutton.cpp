#include "widgets/picturebutton.h"

#include <QAccessible>

#include "widgets/accessiblefactory.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

PictureButton::PictureButton(const QString &picture, QWidget *parent)
    : QPushButton(parent)
{
    accessiblefactory::install();
    setPicture(picture);
    // The click's handlers run with the button drawn as usual again.
    connect(this, &QAbstractButton::released, this, [this] { setUpdatesEnabled(true); });
}

void PictureButton::drawnLater(const std::function<void()> &handle)
{
    setUpdatesEnabled(false);
    handle();
    setUpdatesEnabled(true); // the whole button is drawn next time
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    drawnLater([&] { QPushButton::mousePressEvent(event); });
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    drawnLater([&] { QPushButton::mouseReleaseEvent(event); });
}

void PictureButton::setPicture(const QString &picture)
{
    m_picture = picture;
    m_icon = QIcon(picture);
    update();
}

void PictureButton::setPlainFace(bool plain)
{
    m_plainFace = plain;
    update();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.icon = QIcon();
    option.text.clear();
    // The picture alone shows a toggle's state; the bevel looks the same either way.
    option.state &= ~QStyle::State_On;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    if (m_plainFace)
        painter.fillRect(rect().adjusted(2, 2, -2, -2), palette().button());

    const int margin = std::max(2, std::min(width(), height()) / 8);
    QRect area = rect().adjusted(margin, margin, -margin, -margin);
    if (isDown())
        area.translate(1, 1);
    m_icon.paint(&painter, area, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);

    // A dotted frame inside the bevel, plain in any style and on any button colour.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(margin / 2 + 1, margin / 2 + 1, -margin / 2 - 2, -margin / 2 - 2));
    }
}

bool PictureButton::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTipChange)
        setAccessibleName(toolTip());
    return QPushButton::event(event);
}

void PictureButton::nextCheckState()
{
    // The clicked() handler sets the state it has made.
}

void PictureButton::setValueRange(int minimum, int maximum, int step)
{
    m_hasValue = true;
    m_value.minimum = minimum;
    m_value.maximum = maximum;
    m_value.step = step;
}

void PictureButton::setValue(int value)
{
    if (value == m_value.current)
        return;
    m_value.current = value;
    QAccessibleValueChangeEvent change(this, value);
    QAccessible::updateAccessibility(&change);
}
