#pragma once

#include <QAccessibleWidget>

class PictureButton;

// A picture button as assistive technology sees it: a button named by its
// tooltip, or a check box reporting its check when it is a toggle. Its action
// ("Press", or "Toggle" for a toggle) clicks it, as the mouse does, once the
// call has returned: the click may open a modal dialog. A button with a value
// offers it through the value interface.
class PictureButtonAccessible final : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit PictureButtonAccessible(PictureButton *button);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    PictureButton *button() const;
    QString clickAction() const;
};
