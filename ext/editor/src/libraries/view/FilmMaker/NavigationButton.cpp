#include "FilmMaker/NavigationButton.h"

#include <QPainter>
#include <QPen>

namespace FilmMaker {

NavigationButton::NavigationButton(QWidget* parent)
    : QToolButton(parent)
{ }

void NavigationButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    int const w = width();
    int const h = height();
    QString const path = !isEnabled() ? m_iconDisabled
        : isChecked()                 ? m_iconChecked
        : m_hovered                   ? m_iconHovered
                                      : m_iconNormal;
    if (path != m_loadedPath) {
        m_image = QImage(path);
        m_loadedPath = path;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_image.isNull())
        painter.drawImage(QRect((w - m_iconWidth) / 2, m_iconTopMargin, m_iconWidth, m_iconHeight), m_image);
    if (isEnabled() && (isChecked() || m_hovered)) {
        painter.setPen(QPen(isChecked() ? m_lineColorChecked : m_lineColorHovered, m_lineWidth));
        int const y = h - m_lineWidth / 2;
        painter.drawLine(0, y, w, y);
    }
}

void NavigationButton::enterEvent(QEvent* event)
{
    m_hovered = true;
    QToolButton::enterEvent(event);
}

void NavigationButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    QToolButton::leaveEvent(event);
}

} // namespace FilmMaker
