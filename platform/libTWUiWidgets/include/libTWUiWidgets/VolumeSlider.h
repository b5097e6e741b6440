#pragma once

#include <QSlider>

namespace Vorlix::Tarnwell {

// A horizontal slider of a recording volume, 0 to 1, with the input's current level drawn along it.
class VolumeSlider : public QSlider
{
    Q_OBJECT

public:
    explicit VolumeSlider(QWidget* parent = nullptr);

    // The value last set or chosen, exactly (the handle moves in steps of a thousandth).
    double GetVolume() const;
    // Clamped to 0..1; emits nothing, so a value from the settings is not written back rounded.
    void SetVolume(double volume);

    // The level shown along the groove, clamped to 0..1.
    double GetLevel() const;
    void SetLevel(double level);

signals:
    // The user moved the slider.
    void VolumeChanged(double volume);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_volume = 1.0;
    double m_level = 0.0;
    bool m_setting = false;
};

} // namespace Vorlix::Tarnwell
