#include "libVQtUtil/StyledPalette.h"

#include <QApplication>
#include <QEvent>

namespace Vorlix::Util {

StyledPalette::StyledPalette(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StyledPalette"));
    setAttribute(Qt::WA_DontShowOnScreen);
    ensurePolished();
}

bool StyledPalette::event(QEvent* event)
{
    // A new application style sheet polishes the widget again, which sets the properties again.
    if (event->type() == QEvent::StyleChange)
        ensurePolished();
    return QWidget::event(event);
}

QColor StyledPalette::colour(QPalette::ColorRole role) const
{
    return QApplication::palette().color(role);
}

void StyledPalette::setColour(QPalette::ColorRole role, const QColor& colour)
{
    if (!colour.isValid())
        return;
    QPalette palette = QApplication::palette();
    if (palette.color(role) == colour)
        return;
    palette.setColor(role, colour);
    QApplication::setPalette(palette);
}

} // namespace Vorlix::Util
