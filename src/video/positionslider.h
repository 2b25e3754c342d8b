#pragma once

#include <QSlider>

// The position strip's slider, in milliseconds. Assistive technology sees a
// slider whose value, minimum and maximum are in seconds (setting the value
// seeks there), whose value text is its accessible description (the strip
// puts its time text there), and whose Increase and Decrease actions step
// five seconds.
class PositionSlider final : public QSlider
{
    Q_OBJECT

public:
    explicit PositionSlider(QWidget *parent = nullptr);
};
