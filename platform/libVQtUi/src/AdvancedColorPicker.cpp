#include "libVQtUi/AdvancedColorPicker.h"

#include <QColorDialog>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QVariant>

namespace Vorlix::Gui {

AdvancedColorPicker::AdvancedColorPicker(QWidget* parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(this, &QToolButton::clicked, this, &AdvancedColorPicker::pickColor);
}

AdvancedColorPicker::~AdvancedColorPicker() = default;

QColor AdvancedColorPicker::color() const
{
    return m_color;
}

bool AdvancedColorPicker::isOpacityAdjustmentAvailable() const
{
    QVariant const value = property("opacityAdjustmentAvailable");
    return !value.isValid() || value.toBool();
}

void AdvancedColorPicker::setColor(QColor const& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void AdvancedColorPicker::pickColor()
{
    bool const alpha = isOpacityAdjustmentAvailable();
    QPointer<AdvancedColorPicker> const self(this);
    // Not the static getColor: the dialog is a child of the button, so a test or the program closing
    // the button closes it too.
    QColorDialog dialog(m_color, this);
    dialog.setOption(QColorDialog::ShowAlphaChannel, alpha);
    bool const accepted = dialog.exec() == QDialog::Accepted;
    if (!self || !accepted)
        return;
    QColor chosen = dialog.currentColor();
    if (!chosen.isValid())
        return;
    if (!alpha)
        chosen.setAlpha(255);
    if (chosen == m_color)
        return;
    m_color = chosen;
    update();
    emit changedColor(m_color);
}

void AdvancedColorPicker::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);

    QStyleOptionToolButton option;
    initStyleOption(&option);
    QRect swatch = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this);
    int const margin = qMax(2, qMin(swatch.width(), swatch.height()) / 6);
    swatch.adjust(margin, margin, -margin - 1, -margin - 1);
    if (!text().isEmpty())
        swatch.setWidth(qMin(swatch.width(), swatch.height()));
    if (swatch.width() <= 0 || swatch.height() <= 0)
        return;

    QPainter painter(this);
    // A see-through colour over a chequer shows its alpha.
    if (m_color.alpha() < 255) {
        int const cell = qMax(2, swatch.height() / 3);
        painter.fillRect(swatch, Qt::white);
        for (int y = swatch.top(); y <= swatch.bottom(); y += cell) {
            for (int x = swatch.left() + ((y - swatch.top()) / cell % 2) * cell; x <= swatch.right(); x += 2 * cell)
                painter.fillRect(QRect(x, y, cell, cell).intersected(swatch), QColor(204, 204, 204));
        }
    }
    painter.fillRect(swatch, m_color);
    painter.setPen(isEnabled() ? palette().color(QPalette::WindowText) : palette().color(QPalette::Mid));
    painter.drawRect(swatch);
}

} // namespace Vorlix::Gui
