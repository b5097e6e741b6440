#pragma once

#include "Module/IHandler.h"

#include <list>
#include <memory>

namespace Vorlix::TW::Module {

// Keeps the runner and the extensions given to the handler.
class AbstractHandler : public virtual IHandler
{
public:
    void AttachExtension(std::shared_ptr<Extension::IExtension> const& extension) override;
    // Passed on to the runner; its answer is not the handler's business.
    void ProcessAction(std::string const& action) override;
    void SetRunner(IModuleRunner* runner) override;
    IModuleRunner* GetRunner() const override;

protected:
    std::list<std::shared_ptr<Extension::IExtension>> const& Extensions() const { return m_extensions; }

private:
    std::list<std::shared_ptr<Extension::IExtension>> m_extensions;
    IModuleRunner* m_runner = nullptr;
};

} // namespace Vorlix::TW::Module
