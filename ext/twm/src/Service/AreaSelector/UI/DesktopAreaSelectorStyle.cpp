#include "Service/AreaSelector/UI/DesktopAreaSelectorStyle.h"

#include <algorithm>

namespace Vorlix::TW::Service::AreaSelector {

DesktopAreaSelectorStyle::DesktopAreaSelectorStyle(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("desktopAreaSelectorStyle");
    // Applies the application style sheet, with its property values for this object name.
    ensurePolished();
}

void DesktopAreaSelectorStyle::SetBackgroundColor(QColor const& value)
{
    backgroundColor_ = value;
}

void DesktopAreaSelectorStyle::SetDefaultBorderColor(QColor const& value)
{
    defaultBorderColor_ = value;
}

void DesktopAreaSelectorStyle::SetDefaultBorderWidth(int value)
{
    defaultBorderWidth_ = std::max(0, value);
}

void DesktopAreaSelectorStyle::SetBorderMargin(int value)
{
    borderMargin_ = value;
}

void DesktopAreaSelectorStyle::SetBlinkingTimeout(int value)
{
    blinkingTimeout_ = std::max(0, value);
}

void DesktopAreaSelectorStyle::SetFirstBlinkingColor(QColor const& value)
{
    firstBlinkingColor_ = value;
}

void DesktopAreaSelectorStyle::SetSecondBlinkingColor(QColor const& value)
{
    secondBlinkingColor_ = value;
}

void DesktopAreaSelectorStyle::SetBlinkingBorderWidth(int value)
{
    blinkingBorderWidth_ = std::max(0, value);
}

void DesktopAreaSelectorStyle::SetMagnifierColor(QColor const& value)
{
    magnifierColor_ = value;
}

void DesktopAreaSelectorStyle::SetMagnifierBorderColor(QColor const& value)
{
    magnifierBorderColor_ = value;
}

void DesktopAreaSelectorStyle::SetMagnifierBorderWidth(int value)
{
    magnifierBorderWidth_ = std::max(0, value);
}

} // namespace Vorlix::TW::Service::AreaSelector
