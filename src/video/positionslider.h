#pragma once

#include <QSlider>

// The position strip's slider, in milliseconds. Assistive technology sees a
// slider whose value, minimum and maximum are in seconds (setting the value
// seeks there), whose value text is its accessible description (the strip
// puts its time text there), and whose Increase and Decrease actions step
// five seconds.
// A move of the knob repaints only the stretch between its old and its new
// place, and nothing while it stays on the same pixels (a long file moves it
// less than a pixel a second).
class PositionSlider final : public QSlider
{
    Q_OBJECT

public:
    explicit PositionSlider(QWidget *parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect knobRect() const;

    QRect m_knob; // where the knob was last drawn or asked to be drawn
};
