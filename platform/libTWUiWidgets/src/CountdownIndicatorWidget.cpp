#include "libTWUiWidgets/CountdownIndicatorWidget.h"

#include <QPainter>

namespace Vorlix::Tarnwell {

CountdownIndicatorWidget::CountdownIndicatorWidget(QWidget* parent)
    : QWidget(parent)
{ }

void CountdownIndicatorWidget::SetSeconds(unsigned long long seconds)
{
    if (seconds == m_seconds)
        return;
    m_seconds = seconds;
    update();
}

unsigned long long CountdownIndicatorWidget::GetSeconds() const
{
    return m_seconds;
}

QString CountdownIndicatorWidget::Text() const
{
    return QString::number(m_seconds);
}

QSize CountdownIndicatorWidget::sizeHint() const
{
    return QSize(96, 64);
}

void CountdownIndicatorWidget::paintEvent(QPaintEvent*)
{
    const QString text = Text();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = this->font();
    font.setBold(true);
    // The largest size at which the number still fits.
    font.setPixelSize(std::max(1, height() * 3 / 4));
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(text);
    if (textWidth > width() && textWidth > 0)
        font.setPixelSize(std::max(1, font.pixelSize() * width() / textWidth));
    painter.setFont(font);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, text);
}

} // namespace Vorlix::Tarnwell
