#include "PresetAction/Storage.h"

#include <corebase/NotNull.h>

#include <map>

namespace Vorlix::TW::PresetAction {

class Storage::Impl
{
public:
    std::map<std::string, std::shared_ptr<IPreset>> presets;
};

Storage::Storage()
    : m_impl(std::make_unique<Impl>())
{ }

Storage::~Storage() = default;

void Storage::Add(const std::shared_ptr<IPreset>& preset)
{
    const NotNull<std::shared_ptr<IPreset>> checked(preset);
    const auto [position, added] = m_impl->presets.emplace(checked->GetId(), preset);
    if (!added)
        return;
    const std::shared_ptr<const IPreset> announced = position->second;
    m_eventHandlers.PerformForEachEventHandler(&IStorageObserver::OnPresetAdded, announced);
}

void Storage::Remove(const std::string& id)
{
    const auto found = m_impl->presets.find(id);
    if (found == m_impl->presets.end())
        return;
    const std::shared_ptr<const IPreset> removed = found->second;
    m_impl->presets.erase(found);
    m_eventHandlers.PerformForEachEventHandler(&IStorageObserver::OnPresetRemoved, removed);
}

std::list<std::string> Storage::GetListId() const
{
    std::list<std::string> ids;
    for (const auto& entry : m_impl->presets)
        ids.push_back(entry.first);
    return ids;
}

bool Storage::Exists(const std::string& id) const
{
    return m_impl->presets.count(id) != 0;
}

std::shared_ptr<IPreset> Storage::Get(const std::string& id) const
{
    const auto found = m_impl->presets.find(id);
    return found == m_impl->presets.end() ? nullptr : found->second;
}

} // namespace Vorlix::TW::PresetAction
