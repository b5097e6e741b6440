#include "libVQtUi/AdvancedColorPicker.h"

#include <QVariant>

namespace Vorlix::Gui {

AdvancedColorPicker::AdvancedColorPicker(QWidget* parent) : QToolButton(parent) {}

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
    m_color = color;
    update();
}

void AdvancedColorPicker::pickColor() {}

void AdvancedColorPicker::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
}

} // namespace Vorlix::Gui
