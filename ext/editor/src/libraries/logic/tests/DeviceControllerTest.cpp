#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Connection/Synchronizer.h"
#include "Connection/View.h"
#include "Device/Controller.h"
#include "DeviceTestSupport.h"

#include <rtengine/IAudioRenderer.h>

using AudioOutput = Device::Output<Media::Audio>;

namespace {

class RendererLinks : public Connection::View<AudioOutput, Vorlix::Player::IAudioRenderer>
{
public:
    RendererLinks()
        : PubSub::Agent("RendererLinks")
    { }
    void watch(AudioOutput const* output) { addSource(output); }
    using Connection::View<AudioOutput, Vorlix::Player::IAudioRenderer>::connection;
};

} // namespace

TEST(DeviceControllerTest, AudioOutputsGetADeviceAtTheirVolumeAndARendererLink)
{
    // The owner view does not delete its records: they outlive every view here.
    std::vector<std::unique_ptr<AudioOutput>> outputs;
    Connection::Synchronizer links;
    Device::Controller controller;
    DeviceTest::OutputOwner<Media::Audio> owner;
    RendererLinks renderers;

    struct Row
    {
        double volume;
        int percent;
    };
    for (const Row& row : {Row {0.755, 75}, {1.0, 100}, {0.0, 0}}) {
        SCOPED_TRACE(row.volume);
        auto* output = outputs.emplace_back(std::make_unique<AudioOutput>()).get();
        output->volume = row.volume;
        owner.add(output);
        renderers.watch(output);
        EXPECT_EQ(controller.volumeOf(output), row.percent);
        EXPECT_EQ(renderers.connection(output).size(), 1u);
    }
}

TEST(DeviceControllerTest, VolumeChangesReachTheDeviceAndANonNumberPlaysSilentOnce)
{
    auto const stored = std::make_unique<AudioOutput>();
    Connection::Synchronizer links;
    Device::Controller controller;
    DeviceTest::OutputOwner<Media::Audio> owner;
    AudioOutput* output = stored.get();
    output->volume = 1.0;
    owner.add(output);
    {
        auto chain = owner.change(output);
        chain->volume = 0.5;
    }
    EXPECT_EQ(controller.volumeOf(output), 50);
    // The controller republishes the output once with its volume; that change ends the round.
    EXPECT_EQ(owner.changes, 2);

    owner.changes = 0;
    {
        auto chain = owner.change(output);
        chain->volume = std::numeric_limits<double>::quiet_NaN();
    }
    EXPECT_EQ(controller.volumeOf(output), 0);
    // At most the owner's own edit: the controller does not publish the output again.
    EXPECT_LE(owner.changes, 1);
}

TEST(DeviceControllerTest, RemovingAnOutputDropsItsDeviceAndLink)
{
    auto const stored = std::make_unique<AudioOutput>();
    Connection::Synchronizer links;
    Device::Controller controller;
    RendererLinks renderers;
    auto owner = std::make_unique<DeviceTest::OutputOwner<Media::Audio>>();
    AudioOutput* output = stored.get();
    output->volume = 0.3;
    owner->add(output);
    renderers.watch(output);
    ASSERT_EQ(renderers.connection(output).size(), 1u);
    owner.reset();
    EXPECT_EQ(controller.volumeOf(output), -1);
}
