#include "Module/AbstractHandler.h"

#include "Module/IModuleRunner.h"

namespace Vorlix::TW::Module {

void AbstractHandler::AttachExtension(std::shared_ptr<Extension::IExtension> const& extension)
{
    m_extensions.push_back(extension);
}

void AbstractHandler::ProcessAction(std::string const& action)
{
    if (m_runner)
        m_runner->ProcessAction(action);
}

void AbstractHandler::SetRunner(IModuleRunner* runner)
{
    m_runner = runner;
}

IModuleRunner* AbstractHandler::GetRunner() const
{
    return m_runner;
}

} // namespace Vorlix::TW::Module
