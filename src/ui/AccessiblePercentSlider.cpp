#include "ui/AccessiblePercentSlider.h"

#include <QSlider>

#include <cmath>

namespace norvelle {

namespace {

constexpr const char* unitsProperty = "norvelleUnitsPerPercent";

QAccessibleInterface* percentSliderFactory(const QString&, QObject* object)
{
    auto* slider = qobject_cast<QSlider*>(object);
    return slider && slider->property(unitsProperty).toInt() > 0 ? new AccessiblePercentSlider(*slider) : nullptr;
}

} // namespace

AccessiblePercentSlider::AccessiblePercentSlider(QSlider& slider)
    : QAccessibleWidget(&slider, QAccessible::Slider)
{
}

void AccessiblePercentSlider::mark(QSlider& slider, int unitsPerPercent)
{
    QAccessible::installFactory(percentSliderFactory);
    slider.setProperty(unitsProperty, unitsPerPercent);
    // Setting its range made the slider's plain interface: it makes way.
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(&slider); known && !dynamic_cast<AccessiblePercentSlider*>(known)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

void* AccessiblePercentSlider::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface) {
        return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QVariant AccessiblePercentSlider::currentValue() const
{
    return percentOf(slider().value());
}

void AccessiblePercentSlider::setCurrentValue(const QVariant& value)
{
    slider().setValue(int(std::lround(value.toDouble() * unitsPerPercent())));
}

QVariant AccessiblePercentSlider::maximumValue() const
{
    return percentOf(slider().maximum());
}

QVariant AccessiblePercentSlider::minimumValue() const
{
    return percentOf(slider().minimum());
}

QVariant AccessiblePercentSlider::minimumStepSize() const
{
    return 1;
}

QSlider& AccessiblePercentSlider::slider() const
{
    return *static_cast<QSlider*>(widget());
}

int AccessiblePercentSlider::percentOf(int units) const
{
    return int(std::lround(units / double(unitsPerPercent())));
}

int AccessiblePercentSlider::unitsPerPercent() const
{
    return slider().property(unitsProperty).toInt();
}

} // namespace norvelle
