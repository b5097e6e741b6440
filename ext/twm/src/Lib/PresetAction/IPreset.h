#pragma once

#include <string>

namespace Vorlix::TW::PresetAction {

class IPresetObserver
{
public:
    virtual ~IPresetObserver() = default;
    // What the preset shows may have changed (its name, area or availability).
    virtual void OnPresetChanged() = 0;
};

// A ready-made capture configuration that can be activated. Its id is unique in a storage.
class IPreset
{
public:
    virtual void RegisterEventHandler(IPresetObserver* observer) = 0;
    virtual void UnregisterEventHandler(IPresetObserver* observer) = 0;
    virtual ~IPreset() = default;
    virtual std::string GetType() const = 0;
    virtual std::string GetId() const = 0;
    virtual std::string GetName() const = 0;
    virtual bool IsAvailable() const = 0;
    // False when the preset could not be run.
    virtual bool Activate() const = 0;
};

} // namespace Vorlix::TW::PresetAction
