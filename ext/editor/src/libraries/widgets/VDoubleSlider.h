#pragma once

#include "VCustomSlider.h"

// Slider whose integer position reads as a double through a multiplier.
class VDoubleSlider : public VCustomSlider
{
    Q_OBJECT
    Q_PROPERTY(double multiplier READ multiplier WRITE setMultiplier)

public:
    explicit VDoubleSlider(QWidget* parent = nullptr);
    explicit VDoubleSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    double multiplier() const { return m_multiplier; }
    void setMultiplier(double multiplier);
    double doubleValue() const;

public slots:
    void setDoubleValue(double value);

signals:
    void doubleValueChanged(double value);

private:
    void connectValue();

    double m_multiplier = 1.0;
};
