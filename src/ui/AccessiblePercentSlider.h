#pragma once

#include <QAccessibleWidget>

class QSlider;

namespace norvelle {

// A slider that counts in finer steps than the percent it shows (thousandths, so that a drag is
// continuous) as a screen reader meets it: its value is that percent, not the count.
class AccessiblePercentSlider : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessiblePercentSlider(QSlider& slider);

    // Makes `slider`, whose count runs `unitsPerPercent` to a percent, speak in percent; before
    // it first shows.
    static void mark(QSlider& slider, int unitsPerPercent);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    QSlider& slider() const;
    int unitsPerPercent() const;
    int percentOf(int units) const;
};

} // namespace norvelle
