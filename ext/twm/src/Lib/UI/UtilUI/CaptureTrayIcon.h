#pragma once

#include <corebase/NotNull.h>

#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>

class QMenu;

namespace Vorlix::App {
class ICustomizationManager;
}

namespace Vorlix::Tarnwell::UI {

// The program's tray icon with the application icon and title. Shown only while enabled and only when the
// desktop has a tray; without one the menu is still kept. The menu is not owned. GUI thread only.
class CaptureTrayIcon : public QSystemTrayIcon
{
    Q_OBJECT
public:
    explicit CaptureTrayIcon(
        const std::shared_ptr<App::ICustomizationManager>& customization, QObject* parent = nullptr);
    ~CaptureTrayIcon() override;

    void SetTrayMenu(QMenu* menu);
    void ResetTrayMenu();
    void Enable(bool enabled);

    QMenu* GetTrayMenu() const;
    bool IsEnabled() const;
    // Whether the desktop has a tray to show the icon in, so that a click on it can bring a window back.
    bool HasDesktopTray() const;

private:
    void Apply();

    NotNull<std::shared_ptr<App::ICustomizationManager>> m_customization;
    QPointer<QMenu> m_menu;
    bool m_enabled = false;
};

} // namespace Vorlix::Tarnwell::UI
