#include "libTWUiWidgets/CursorHighlightPreviewWidget.h"

#include <QPainter>
#include <QPainterPath>

namespace Vorlix::Tarnwell {

CursorHighlightPreviewWidget::CursorHighlightPreviewWidget(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(sizeHint());
}

CursorHighlightPreviewWidget::~CursorHighlightPreviewWidget() = default;

void CursorHighlightPreviewWidget::SetDiameter(int diameter)
{
    m_diameter = diameter;
    update();
}

void CursorHighlightPreviewWidget::SetColor(const QColor& color)
{
    m_color = color;
    update();
}

void CursorHighlightPreviewWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(centre, m_diameter / 2.0, m_diameter / 2.0);
    }
    // The arrow's tip sits on the centre of the ring.
    QPainterPath arrow;
    arrow.moveTo(centre);
    arrow.lineTo(centre + QPointF(0, 16));
    arrow.lineTo(centre + QPointF(4, 12));
    arrow.lineTo(centre + QPointF(11, 11));
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(isEnabled() ? Qt::white : palette().color(QPalette::Disabled, QPalette::Window));
    painter.drawPath(arrow);
}

} // namespace Vorlix::Tarnwell
