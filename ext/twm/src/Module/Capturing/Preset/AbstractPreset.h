#pragma once

#include <PresetAction/IPreset.h>

#include <corebase/EventHandlerList.h>

#include <functional>
#include <string>

namespace Vorlix::TW::PresetAction {

// Id, name and observers shared by the presets; the type comes from the concrete preset.
class AbstractPreset : public virtual IPreset
{
public:
    AbstractPreset(std::string const& id, std::function<std::string()> const& name);

    void RegisterEventHandler(IPresetObserver* observer) override;
    void UnregisterEventHandler(IPresetObserver* observer) override;
    // The type, a hyphen and the id given at construction: the key of the preset storage.
    std::string GetId() const override;
    // The id when there is no name function.
    std::string GetName() const override;
    bool IsAvailable() const override;

protected:
    void NotifyChanged() const;

private:
    std::string m_id;
    std::function<std::string()> m_name;
    Core::EventHandlerList<IPresetObserver, Core::SyncExecutePolicy> m_observers;
};

} // namespace Vorlix::TW::PresetAction
