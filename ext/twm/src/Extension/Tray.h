#pragma once

#include "Extension/IExtension.h"

#include <QMetaObject>

#include <list>
#include <memory>

namespace Vorlix::Tarnwell::UI {
class CaptureTrayIcon;
}

namespace Vorlix::TW::Extension {

// A click on the tray icon brings the active module's window to the front.
class Tray : public IExtension
{
public:
    explicit Tray(std::shared_ptr<Tarnwell::UI::CaptureTrayIcon> const& icon);
    ~Tray() override;
    Tray(Tray const&) = delete;
    Tray& operator=(Tray const&) = delete;

    // Takes only modules that can show their window.
    bool AttchToModule(std::weak_ptr<Module::IModule> module) override;
    bool AttchToHandler(std::weak_ptr<Module::IHandler> handler) override;

    void OnTrayActivate();

private:
    QMetaObject::Connection m_connection;
    std::list<std::weak_ptr<Module::IModule>> m_modules;
};

} // namespace Vorlix::TW::Extension
