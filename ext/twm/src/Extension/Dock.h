#pragma once

#include "Extension/IExtension.h"

#include <list>
#include <memory>

namespace Vorlix::TW::Extension {

// A click on the dock icon brings the active module's window to the front.
class Dock : public IExtension
{
public:
    Dock();
    ~Dock() override;
    Dock(Dock const&) = delete;
    Dock& operator=(Dock const&) = delete;

    // Takes only modules that can show their window.
    bool AttchToModule(std::weak_ptr<Module::IModule> module) override;
    bool AttchToHandler(std::weak_ptr<Module::IHandler> handler) override;

    void OnDockActivate();

private:
    std::list<std::weak_ptr<Module::IModule>> m_modules;
};

} // namespace Vorlix::TW::Extension
