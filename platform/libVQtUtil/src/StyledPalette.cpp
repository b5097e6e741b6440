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
    // Disabled text keeps standing apart from enabled text: halfway between the text and its ground.
    struct Pair
    {
        QPalette::ColorRole text;
        QPalette::ColorRole ground;
    };
    for (Pair const pair : {Pair {QPalette::WindowText, QPalette::Window}, Pair {QPalette::Text, QPalette::Base},
             Pair {QPalette::ButtonText, QPalette::Button}}) {
        QColor const text = palette.color(QPalette::Active, pair.text);
        QColor const ground = palette.color(QPalette::Active, pair.ground);
        palette.setColor(QPalette::Disabled, pair.text,
            QColor((text.red() + ground.red()) / 2, (text.green() + ground.green()) / 2,
                (text.blue() + ground.blue()) / 2));
    }
    QApplication::setPalette(palette);
}

} // namespace Vorlix::Util
