#include "PresetAction/Storage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Vorlix::TW::PresetAction;

namespace {

class Preset : public IPreset
{
public:
    explicit Preset(std::string id)
        : m_id(std::move(id))
    { }
    void RegisterEventHandler(IPresetObserver*) override { }
    void UnregisterEventHandler(IPresetObserver*) override { }
    std::string GetType() const override { return "Capture"; }
    std::string GetId() const override { return m_id; }
    std::string GetName() const override { return m_id; }
    bool IsAvailable() const override { return true; }
    bool Activate() const override { return true; }

private:
    std::string m_id;
};

class Observer : public IStorageObserver
{
public:
    void OnPresetAdded(const std::shared_ptr<const IPreset>& preset) override
    {
        events.push_back("added " + preset->GetId());
        presets.push_back(preset);
        if (throwOnAdd)
            throw std::runtime_error("observer failed");
    }
    void OnPresetRemoved(const std::shared_ptr<const IPreset>& preset) override
    {
        events.push_back("removed " + preset->GetId());
        presets.push_back(preset);
    }
    std::vector<std::string> events;
    std::vector<std::shared_ptr<const IPreset>> presets;
    bool throwOnAdd = false;
};

} // namespace

TEST(PresetStorage, FirstPresetOfAnIdWinsAndIdsListInByteOrder)
{
    Storage storage;
    EXPECT_TRUE(storage.GetListId().empty());
    Observer observer;
    storage.RegisterEventHandler(&observer);
    storage.RegisterEventHandler(&observer);

    const auto first = std::make_shared<Preset>("capture-Region");
    storage.Add(first);
    storage.Add(first);
    storage.Add(std::make_shared<Preset>("capture-Region"));
    storage.Add(std::make_shared<Preset>("Capture-SilentCapture"));
    storage.Add(std::make_shared<Preset>("capture-FullScreen"));
    EXPECT_EQ(storage.GetListId(),
        (std::list<std::string> {"Capture-SilentCapture", "capture-FullScreen", "capture-Region"}));
    EXPECT_EQ(storage.Get("capture-Region"), first);
    EXPECT_EQ(observer.events, (std::vector<std::string> {"added capture-Region", "added Capture-SilentCapture",
                                   "added capture-FullScreen"}));

    storage.Remove("capture-Region");
    storage.Remove("capture-Region");
    storage.Remove("missing");
    EXPECT_FALSE(storage.Exists("capture-Region"));
    EXPECT_EQ(storage.Get("capture-Region"), nullptr);
    EXPECT_EQ(observer.events.back(), "removed capture-Region");
    EXPECT_EQ(observer.presets.back(), first);
    EXPECT_EQ(observer.events.size(), 4u);

    EXPECT_THROW(storage.Add(nullptr), std::logic_error);
}

TEST(PresetStorage, ObserversAreToldInOrderAndAThrowingOneStopsTheRest)
{
    Storage storage;
    Observer first;
    Observer second;
    storage.RegisterEventHandler(nullptr);
    storage.RegisterEventHandler(&first);
    storage.RegisterEventHandler(&second);
    first.throwOnAdd = true;
    EXPECT_THROW(storage.Add(std::make_shared<Preset>("a")), std::runtime_error);
    EXPECT_TRUE(storage.Exists("a"));
    EXPECT_TRUE(second.events.empty());

    storage.UnregisterEventHandler(&first);
    storage.Add(std::make_shared<Preset>("b"));
    EXPECT_EQ(second.events, std::vector<std::string> {"added b"});
    EXPECT_EQ(first.events.size(), 1u);
}
