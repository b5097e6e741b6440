#pragma once

#include "PresetAction/IPreset.h"

#include <corebase/EventHandlerList.h>

#include <list>
#include <memory>
#include <string>

namespace Vorlix::TW::PresetAction {

class IStorageObserver
{
public:
    virtual ~IStorageObserver() = default;
    virtual void OnPresetAdded(const std::shared_ptr<const IPreset>& preset) = 0;
    virtual void OnPresetRemoved(const std::shared_ptr<const IPreset>& preset) = 0;
};

class IStorage : public Core::EventPublisher<IStorageObserver>
{
public:
    virtual void Add(const std::shared_ptr<IPreset>& preset) = 0;
    virtual void Remove(const std::string& id) = 0;
    virtual std::list<std::string> GetListId() const = 0;
    virtual bool Exists(const std::string& id) const = 0;
    virtual std::shared_ptr<IPreset> Get(const std::string& id) const = 0;
};

// The presets of the capture program by id (byte order); the first preset of an id stays. Observers
// hear of every preset added and removed. GUI thread only.
class Storage : public IStorage
{
public:
    Storage();
    ~Storage() override;

    // A null preset throws std::logic_error.
    void Add(const std::shared_ptr<IPreset>& preset) override;
    void Remove(const std::string& id) override;
    std::list<std::string> GetListId() const override;
    bool Exists(const std::string& id) const override;
    std::shared_ptr<IPreset> Get(const std::string& id) const override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::TW::PresetAction
