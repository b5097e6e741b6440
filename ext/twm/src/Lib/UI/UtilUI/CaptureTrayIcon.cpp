#include "UI/UtilUI/CaptureTrayIcon.h"

#include <libApplication/ICustomizationManager.h>

#include <QApplication>
#include <QIcon>
#include <QMenu>

namespace Vorlix::Tarnwell::UI {

CaptureTrayIcon::CaptureTrayIcon(const std::shared_ptr<App::ICustomizationManager>& customization, QObject* parent)
    : QSystemTrayIcon(parent)
    , m_customization(customization)
{
    const QString iconFile = QString::fromStdString(m_customization->GetApplicationIconFilename());
    QIcon icon = iconFile.isEmpty() ? QIcon() : QIcon(iconFile);
    if (icon.isNull())
        icon = QApplication::windowIcon();
    setIcon(icon);
    setToolTip(QString::fromStdString(m_customization->GetApplicationTitle()));
}

CaptureTrayIcon::~CaptureTrayIcon() = default;

void CaptureTrayIcon::SetTrayMenu(QMenu* menu)
{
    m_menu = menu;
    Apply();
}

void CaptureTrayIcon::ResetTrayMenu()
{
    m_menu = nullptr;
    Apply();
}

void CaptureTrayIcon::Enable(bool enabled)
{
    m_enabled = enabled;
    Apply();
}

QMenu* CaptureTrayIcon::GetTrayMenu() const
{
    return m_menu.data();
}

bool CaptureTrayIcon::IsEnabled() const
{
    return m_enabled;
}

bool CaptureTrayIcon::HasDesktopTray() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void CaptureTrayIcon::Apply()
{
    // A disabled icon offers no menu, so nothing can be started from it while it is off.
    setContextMenu(m_enabled ? m_menu.data() : nullptr);
    // Without a tray Qt would only warn; nothing is shown then and the menu waits for Enable.
    const bool shown = m_enabled && HasDesktopTray();
    if (shown != isVisible())
        setVisible(shown);
}

} // namespace Vorlix::Tarnwell::UI
