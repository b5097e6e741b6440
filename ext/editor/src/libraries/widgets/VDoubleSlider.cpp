#include "VDoubleSlider.h"

#include <cmath>

VDoubleSlider::VDoubleSlider(QWidget* parent)
    : VCustomSlider(parent)
{
    connectValue();
}

VDoubleSlider::VDoubleSlider(Qt::Orientation orientation, QWidget* parent)
    : VCustomSlider(orientation, parent)
{
    connectValue();
}

void VDoubleSlider::connectValue()
{
    connect(this, &QAbstractSlider::valueChanged, this,
        [this](int value) { emit doubleValueChanged(value * m_multiplier); });
}

void VDoubleSlider::setMultiplier(double multiplier)
{
    // A zero multiplier would make every position read 0 and setDoubleValue divide by zero.
    if (std::abs(multiplier) <= 1e-12)
        return;
    m_multiplier = multiplier;
    emit doubleValueChanged(value() * m_multiplier);
}

double VDoubleSlider::doubleValue() const
{
    return value() * m_multiplier;
}

void VDoubleSlider::setDoubleValue(double value)
{
    setValue(int(std::trunc(value / m_multiplier + 0.5)));
}
