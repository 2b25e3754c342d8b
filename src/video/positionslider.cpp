/*
 * Draws a slider whose value is in milliseconds with as little repainting as possible, and
 * presents it to assistive technology in seconds. Creating the first slider registers a factory
 * through which Qt obtains the accessible interface. Changes made through that interface go
 * through setValue(), so they reach listeners of valueChanged like other moves. For painting, the
 * last knob place is remembered and compared with the new one when the value changes.
 */
#include "video/positionslider.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>

namespace {

constexpr double millisecondsPerSecond = 1000;
constexpr int stepMilliseconds = 5000;

// Inherits the value interface next to the widget one, so that screen readers can read and set the
// position as a number.
class PositionSliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit PositionSliderAccessible(QSlider *slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: the value interface is a second base at its own address, and the void
        // pointer returned carries no type to correct it later.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return slider()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }

    // Dividing by a double keeps the fraction: 83500 becomes 83.5 seconds.
    QVariant currentValue() const override { return slider()->value() / millisecondsPerSecond; }
    QVariant maximumValue() const override { return slider()->maximum() / millisecondsPerSecond; }
    QVariant minimumValue() const override { return slider()->minimum() / millisecondsPerSecond; }
    QVariant minimumStepSize() const override { return 1 / millisecondsPerSecond; }
    void setCurrentValue(const QVariant &value) override
    {
        // Rounds to the nearest millisecond, 12.3456 s to 12346; setValue() holds the result
        // within the slider's range.
        if (slider()->isEnabled())
            slider()->setValue(int(std::lround(value.toDouble() * millisecondsPerSecond)));
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (slider()->isEnabled())
            names << increaseAction() << decreaseAction();
        return names;
    }
    void doAction(const QString &actionName) override
    {
        // Checked again here, as the slider may have been disabled after the action names were
        // read.
        if (!slider()->isEnabled())
            return;
        if (actionName == increaseAction())
            slider()->setValue(slider()->value() + stepMilliseconds);
        else if (actionName == decreaseAction())
            slider()->setValue(slider()->value() - stepMilliseconds);
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    QSlider *slider() const { return static_cast<QSlider *>(widget()); }
};

// Qt asks by class name; null for other names leaves those objects to the other factories.
QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(PositionSlider::staticMetaObject.className()))
        return new PositionSliderAccessible(qobject_cast<PositionSlider *>(object));
    return nullptr;
}

} // namespace

PositionSlider::PositionSlider(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    // Installed before the first slider can be asked for its interface, which Qt then keeps.
    static const bool installed = [] {
        // A static's initialiser runs once, so further sliders do not install the factory again.
        QAccessible::installFactory(createInterface);
        return true;
    }();
    Q_UNUSED(installed)
}

QRect PositionSlider::knobRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void PositionSlider::sliderChange(SliderChange change)
{
    // Without a remembered knob, before the first painting, or when something other than the value
    // changes, such as the range, the base class repaints the whole slider.
    if (change != SliderValueChange || m_knob.isNull()) {
        QSlider::sliderChange(change);
        return;
    }
    const QRect knob = knobRect();
    // With 600 pixels of travel for a 7200 s file, the knob moves one pixel in 12 s, so most
    // updates in between end here.
    if (knob == m_knob)
        return;
    // The groove is filled up to the knob: the stretch between both places
    // changes, and a pixel around the knob for its outline.
    update(m_knob.united(knob).adjusted(-2, -2, 2, 2));
    // Stored at once and not only on painting, so a second move before the next paint starts from
    // this place; the earlier stretch is already queued.
    m_knob = knob;
}

// Records the place after each painting, which also covers changes that went to the base class,
// such as a new range or size.
void PositionSlider::paintEvent(QPaintEvent *event)
{
    QSlider::paintEvent(event);
    m_knob = knobRect();
}
