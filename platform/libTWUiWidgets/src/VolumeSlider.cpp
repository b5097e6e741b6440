#include "libTWUiWidgets/VolumeSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace Vorlix::Tarnwell {

namespace {

constexpr int kSteps = 1000;

double clamped(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

} // namespace

VolumeSlider::VolumeSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setRange(0, kSteps);
    setPageStep(kSteps / 10);
    setSingleStep(kSteps / 100);
    setValue(kSteps);
    connect(this, &QSlider::valueChanged, this, [this](int value) {
        if (m_setting)
            return;
        m_volume = double(value) / kSteps;
        emit VolumeChanged(m_volume);
    });
}

double VolumeSlider::GetVolume() const
{
    return m_volume;
}

void VolumeSlider::SetVolume(double volume)
{
    m_volume = clamped(volume);
    m_setting = true;
    setValue(int(std::lround(m_volume * kSteps)));
    m_setting = false;
}

double VolumeSlider::GetLevel() const
{
    return m_level;
}

void VolumeSlider::SetLevel(double level)
{
    level = clamped(level);
    if (level == m_level)
        return;
    m_level = level;
    update();
}

void VolumeSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    if (m_level <= 0.0)
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const int height = std::max(2, groove.height() / 2);
    const QRect bar(groove.left(), groove.center().y() - height / 2, int(groove.width() * m_level), height);
    QPainter painter(this);
    painter.fillRect(bar, palette().color(QPalette::Highlight));
}

} // namespace Vorlix::Tarnwell
