#pragma once

#include <QProxyStyle>

// The application's style, except that a menu taller than the screen scrolls
// instead of spreading into columns across the screen.
class ScrollableMenuStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
