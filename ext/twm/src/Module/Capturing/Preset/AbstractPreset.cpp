#include "Module/Capturing/Preset/AbstractPreset.h"

namespace Vorlix::TW::PresetAction {

AbstractPreset::AbstractPreset(std::string const& id, std::function<std::string()> const& name)
    : m_id(id)
    , m_name(name)
{ }

void AbstractPreset::RegisterEventHandler(IPresetObserver* observer)
{
    m_observers.RegisterEventHandler(observer);
}

void AbstractPreset::UnregisterEventHandler(IPresetObserver* observer)
{
    m_observers.UnregisterEventHandler(observer);
}

std::string AbstractPreset::GetId() const
{
    return GetType() + "-" + m_id;
}

std::string AbstractPreset::GetName() const
{
    return m_name ? m_name() : m_id;
}

bool AbstractPreset::IsAvailable() const
{
    return true;
}

void AbstractPreset::NotifyChanged() const
{
    m_observers.PerformForEachEventHandler(&IPresetObserver::OnPresetChanged);
}

} // namespace Vorlix::TW::PresetAction
