#pragma once

#include <QPointer>

class QMenu;

namespace Vorlix::Tarnwell::UI {

// The menu of the program's dock entry. The desktop has no dock, so this only keeps the menu and its
// state for the code that installs them. The menu is not owned. GUI thread only.
class CaptureDockMenu
{
public:
    CaptureDockMenu();
    ~CaptureDockMenu();
    CaptureDockMenu(const CaptureDockMenu&) = delete;
    CaptureDockMenu& operator=(const CaptureDockMenu&) = delete;

    void SetDockMenu(QMenu* menu);
    void ResetDockMenu();
    void Enable(bool enabled);

    QMenu* GetDockMenu() const;
    bool IsEnabled() const;

private:
    QPointer<QMenu> m_menu;
    bool m_enabled = true;
};

} // namespace Vorlix::Tarnwell::UI
