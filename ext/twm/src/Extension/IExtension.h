#pragma once

#include <memory>

namespace Vorlix::TW::Module {
class IHandler;
class IModule;
} // namespace Vorlix::TW::Module

namespace Vorlix::TW::Extension {

// Offered every module and handler by the runner; true takes the partner, which is then given the extension.
class IExtension
{
public:
    virtual ~IExtension() = default;
    virtual bool AttchToModule(std::weak_ptr<Module::IModule> module) = 0;
    virtual bool AttchToHandler(std::weak_ptr<Module::IHandler> handler) = 0;
};

} // namespace Vorlix::TW::Extension
