#include "Extension/Tray.h"

#include "Extension/ActiveWindowModules.h"

#include <UI/UtilUI/CaptureTrayIcon.h>

namespace Vorlix::TW::Extension {

Tray::Tray(std::shared_ptr<Tarnwell::UI::CaptureTrayIcon> const& icon)
{
    if (icon) {
        m_connection = QObject::connect(
            icon.get(), &QSystemTrayIcon::activated, icon.get(),
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A right click opens the tray menu; it is no request for the window.
                if (reason != QSystemTrayIcon::Context)
                    OnTrayActivate();
            },
            Qt::DirectConnection);
    }
}

Tray::~Tray()
{
    QObject::disconnect(m_connection);
}

bool Tray::AttchToModule(std::weak_ptr<Module::IModule> module)
{
    return Details::TakeIfShowsWindow(m_modules, std::move(module));
}

bool Tray::AttchToHandler(std::weak_ptr<Module::IHandler>)
{
    return false;
}

void Tray::OnTrayActivate()
{
    Details::ShowActiveWindows(m_modules);
}

} // namespace Vorlix::TW::Extension
