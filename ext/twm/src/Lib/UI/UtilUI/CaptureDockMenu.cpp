#include "UI/UtilUI/CaptureDockMenu.h"

#include <QMenu>

namespace Vorlix::Tarnwell::UI {

CaptureDockMenu::CaptureDockMenu() = default;

CaptureDockMenu::~CaptureDockMenu() = default;

void CaptureDockMenu::SetDockMenu(QMenu* menu)
{
    m_menu = menu;
}

void CaptureDockMenu::ResetDockMenu()
{
    m_menu = nullptr;
}

void CaptureDockMenu::Enable(bool enabled)
{
    m_enabled = enabled;
}

QMenu* CaptureDockMenu::GetDockMenu() const
{
    return m_menu.data();
}

bool CaptureDockMenu::IsEnabled() const
{
    return m_enabled;
}

} // namespace Vorlix::Tarnwell::UI
