#include "Module/AbstractModule.h"

namespace Vorlix::TW::Module {

void AbstractModule::SetRunner(IModuleRunner* runner)
{
    m_runner = runner;
}

void AbstractModule::AttachExtension(std::shared_ptr<Extension::IExtension> const& extension)
{
    m_extensions.push_back(extension);
}

bool AbstractModule::IsActivated() const
{
    return m_activated;
}

void AbstractModule::Activate()
{
    DoActivate();
    m_activated = true;
}

void AbstractModule::Activate(RunState state)
{
    DoActivate(state);
    m_activated = true;
}

void AbstractModule::Deactivate()
{
    DoDeactivate();
    m_activated = false;
}

bool AbstractModule::CanBeDeactivated() const
{
    return true;
}

void AbstractModule::RegisterPresetActions(PresetAction::IStorage&)
{ }

void AbstractModule::PublishPresetStorage(PresetAction::IStorage const&)
{ }

bool AbstractModule::CanQuit() const
{
    return true;
}

void AbstractModule::DoActivate(RunState)
{
    DoActivate();
}

IModuleRunner* AbstractModule::GetRunner() const
{
    return m_runner;
}

std::list<std::shared_ptr<Extension::IExtension>> const& AbstractModule::GetExtensions() const
{
    return m_extensions;
}

} // namespace Vorlix::TW::Module
