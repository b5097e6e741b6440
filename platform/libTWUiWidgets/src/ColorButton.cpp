#include "libTWUiWidgets/ColorButton.h"

#include <QColorDialog>
#include <QPainter>

#include <algorithm>

namespace Vorlix::Tarnwell {

ColorButton::ColorButton(QWidget* parent)
    : QToolButton(parent)
{
    connect(this, &QToolButton::clicked, this, &ColorButton::PickColor);
}

ColorButton::~ColorButton() = default;

void ColorButton::SetColor(const QColor& color)
{
    const QColor limited = Limited(color);
    if (limited == m_color)
        return;
    m_color = limited;
    update();
    emit ColorChanged(m_color);
}

void ColorButton::SetMaxAlpha(double alpha)
{
    m_maxAlpha = std::clamp(alpha, 0.0, 1.0);
    SetColor(m_color);
}

void ColorButton::SetColorRect(const QRect& rect)
{
    m_colorRect = rect;
    update();
}

QColor ColorButton::Limited(QColor color) const
{
    if (!m_alphaEnabled)
        color.setAlphaF(1.0);
    else if (color.alphaF() > m_maxAlpha)
        color.setAlphaF(m_maxAlpha);
    return color;
}

void ColorButton::PickColor()
{
    QColorDialog::ColorDialogOptions options;
    if (m_alphaEnabled)
        options |= QColorDialog::ShowAlphaChannel;
    const QColor picked = QColorDialog::getColor(m_color, this, QString(), options);
    if (picked.isValid())
        SetColor(picked);
}

void ColorButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    const QRect rect = m_colorRect.isValid() ? m_colorRect : this->rect().adjusted(3, 3, -4, -4);
    painter.fillRect(rect, isEnabled() ? m_color : palette().color(QPalette::Disabled, QPalette::Button));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect);
}

} // namespace Vorlix::Tarnwell
