#include "libVQtUi/WidgetColorPickerButton.h"

namespace Vorlix::Gui {

WidgetColorPickerButton::WidgetColorPickerButton(QWidget* parent) : QToolButton(parent) { }
WidgetColorPickerButton::~WidgetColorPickerButton() = default;
void WidgetColorPickerButton::setTargetWidget(QWidget* target) { m_target = target; }
QWidget* WidgetColorPickerButton::targetWidget() const { return m_target; }
QColor WidgetColorPickerButton::color() const { return m_color; }
bool WidgetColorPickerButton::isPicking() const { return m_picking; }
QColor WidgetColorPickerButton::colorAt(QPoint const&) const { return {}; }
void WidgetColorPickerButton::setColor(QColor const& color) { m_color = color; }
void WidgetColorPickerButton::startPicking() { }
void WidgetColorPickerButton::stopPicking() { }
bool WidgetColorPickerButton::eventFilter(QObject* watched, QEvent* event)
{
    return QToolButton::eventFilter(watched, event);
}
void WidgetColorPickerButton::paintEvent(QPaintEvent* event) { QToolButton::paintEvent(event); }
void WidgetColorPickerButton::finishPicking() { }
QColor WidgetColorPickerButton::colorAtGlobal(QPoint const&) const { return {}; }

} // namespace Vorlix::Gui
