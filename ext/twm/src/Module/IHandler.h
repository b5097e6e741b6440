#pragma once

#include <memory>
#include <string>

namespace Vorlix::TW::Extension {
class IExtension;
}

namespace Vorlix::TW::Module {

class IModuleRunner;

// What a module asks of the program around it. Held as a virtual base.
class IHandler
{
public:
    virtual ~IHandler() = default;
    virtual void AttachExtension(std::shared_ptr<Extension::IExtension> const& extension) = 0;
    // Passed on to the runner, which gives it to the common module.
    virtual void ProcessAction(std::string const& action) = 0;
    virtual void SetRunner(IModuleRunner* runner) = 0;
    virtual IModuleRunner* GetRunner() const = 0;
};

} // namespace Vorlix::TW::Module
