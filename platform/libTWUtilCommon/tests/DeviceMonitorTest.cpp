#include <libTWUtilCommon/DeviceMonitor.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include <dlfcn.h>

using namespace Vorlix;
using CaptuRE::ICaptureDevice;

namespace {

class Camera final : public RefCountImpl<ICaptureDevice>
{
public:
    explicit Camera(std::string id)
        : m_id(std::move(id))
    { }
    std::string GetID() const override { return m_id; }
    std::string GetDisplayName() const override { return "Camera " + m_id; }
    std::string GetImplName() const override { return "test"; }

private:
    std::string m_id;
};

struct Event
{
    bool arrived;
    std::string id;
    bool onGuiThread;
};

class Observer final : public CaptuRE::IDeviceMonitorObserver
{
public:
    void deviceArrived(const RefPtr<ICaptureDevice>& device) override { note(true, device); }
    void deviceLeft(const RefPtr<ICaptureDevice>& device) override { note(false, device); }

    std::vector<Event> events;

private:
    void note(bool arrived, const RefPtr<ICaptureDevice>& device)
    {
        events.push_back({arrived, device->GetID(), QThread::currentThread() == qApp->thread()});
    }
};

// A listing the test changes from any thread.
struct Listing
{
    std::vector<RefPtr<ICaptureDevice>> operator()() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return devices;
    }
    void set(std::vector<RefPtr<ICaptureDevice>> list)
    {
        std::lock_guard<std::mutex> lock(mutex);
        devices = std::move(list);
    }
    mutable std::mutex mutex;
    std::vector<RefPtr<ICaptureDevice>> devices;
};

// Refreshes on a thread of its own, as the camera watcher does, then lets the queued report in.
void refreshFromThread(Tarnwell::DeviceMonitor& monitor)
{
    std::thread([&] { monitor.Refresh(); }).join();
    QCoreApplication::processEvents();
}

std::vector<std::string> idsOf(const std::vector<RefPtr<ICaptureDevice>>& devices)
{
    std::vector<std::string> ids;
    for (const auto& device : devices)
        ids.push_back(device->GetID());
    return ids;
}

TEST(DeviceMonitorTest, CameraEnteringAndLeavingReachesObserverOnceOnGuiThread)
{
    auto listing = std::make_shared<Listing>();
    const RefPtr<ICaptureDevice> first(new Camera("usb-first"));
    listing->set({first});
    Tarnwell::DeviceMonitor monitor([listing] { return (*listing)(); });
    const auto devices = monitor.GetDeviceMonitor();
    EXPECT_EQ(idsOf(devices->availableDevices(CaptuRE::CaptureTypeVideo)), std::vector<std::string>{"usb-first"});

    Observer observer;
    devices->RegisterEventHandler(&observer);

    // A listing makes new objects each time: the one that stays is not reported and keeps its object.
    const RefPtr<ICaptureDevice> second(new Camera("usb-second"));
    listing->set({RefPtr<ICaptureDevice>(new Camera("usb-first")), second});
    refreshFromThread(monitor);
    refreshFromThread(monitor);
    ASSERT_EQ(observer.events.size(), 1u);
    EXPECT_TRUE(observer.events[0].arrived);
    EXPECT_EQ(observer.events[0].id, "usb-second");
    EXPECT_TRUE(observer.events[0].onGuiThread);
    const auto listed = devices->availableDevices(CaptuRE::CaptureTypeVideo);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], first);

    listing->set({first});
    refreshFromThread(monitor);
    refreshFromThread(monitor);
    ASSERT_EQ(observer.events.size(), 2u);
    EXPECT_FALSE(observer.events[1].arrived);
    EXPECT_EQ(observer.events[1].id, "usb-second");
    EXPECT_TRUE(observer.events[1].onGuiThread);
    EXPECT_EQ(idsOf(devices->availableDevices(CaptuRE::CaptureTypeVideo)), std::vector<std::string>{"usb-first"});
    EXPECT_TRUE(devices->availableDevices(CaptuRE::CaptureTypeAudio).empty());

    devices->UnregisterEventHandler(&observer);
}

TEST(DeviceMonitorTest, RefreshQueuedBeforeTheMonitorGoesReportsNothing)
{
    auto listing = std::make_shared<Listing>();
    Observer observer;
    {
        Tarnwell::DeviceMonitor monitor([listing] { return (*listing)(); });
        monitor.GetDeviceMonitor()->RegisterEventHandler(&observer);
        listing->set({RefPtr<ICaptureDevice>(new Camera("late"))});
        std::thread([&] { monitor.Refresh(); }).join();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(observer.events.empty());
}

TEST(DeviceMonitorTest, DefaultWatchesTheSystemCameras)
{
    // Whatever cameras the machine has: the default lists through the system and can be refreshed.
    Tarnwell::DeviceMonitor monitor;
    ASSERT_TRUE(monitor.GetDeviceMonitor());
    const auto before = idsOf(monitor.GetDeviceMonitor()->availableDevices(CaptuRE::CaptureTypeVideo));
    refreshFromThread(monitor);
    EXPECT_EQ(idsOf(monitor.GetDeviceMonitor()->availableDevices(CaptuRE::CaptureTypeVideo)), before);
}

// The test plug-in's hook that adds or removes a device in each of its monitors.
using DeviceHook = void (*)(const char*);
DeviceHook fakePluginHook(const char* name)
{
    void* handle = dlopen(FAKE_CAPTURE_DIR "/libfakecapture.so", RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    auto hook = reinterpret_cast<DeviceHook>(dlsym(handle, name));
    dlclose(handle);
    return hook;
}

TEST(DeviceMonitorTest, PluginDevicesJoinTheCamerasUnderTheirOwnCaptureType)
{
    auto listing = std::make_shared<Listing>();
    listing->set({RefPtr<ICaptureDevice>(new Camera("usb-camera"))});
    Tarnwell::DeviceMonitor monitor([listing] { return (*listing)(); }, FAKE_CAPTURE_DIR);
    const auto devices = monitor.GetDeviceMonitor();
    EXPECT_EQ(devices->GetImplName(), "devicemonitor");
    Observer observer;
    devices->RegisterEventHandler(&observer);

    const DeviceHook add = fakePluginHook("FakeCaptureAdd");
    const DeviceHook remove = fakePluginHook("FakeCaptureRemove");
    ASSERT_NE(add, nullptr);
    ASSERT_NE(remove, nullptr);
    add("camcorder");
    ASSERT_EQ(observer.events.size(), 1u);
    EXPECT_TRUE(observer.events[0].arrived);
    EXPECT_EQ(observer.events[0].id, "camcorder");
    EXPECT_EQ(idsOf(devices->availableDevices(CaptuRE::CaptureTypeRecordedVideo)),
        std::vector<std::string> {"camcorder"});
    EXPECT_EQ(idsOf(devices->availableDevices(CaptuRE::CaptureTypeVideo)), std::vector<std::string> {"usb-camera"});
    EXPECT_EQ(idsOf(devices->availableDevices(CaptuRE::CaptureTypeRecordedVideo | CaptuRE::CaptureTypeVideo)),
        (std::vector<std::string> {"usb-camera", "camcorder"}));

    // The cameras still report through the joined monitor.
    listing->set({});
    refreshFromThread(monitor);
    remove("camcorder");
    ASSERT_EQ(observer.events.size(), 3u);
    EXPECT_FALSE(observer.events[1].arrived);
    EXPECT_EQ(observer.events[1].id, "usb-camera");
    EXPECT_FALSE(observer.events[2].arrived);
    EXPECT_EQ(observer.events[2].id, "camcorder");
    EXPECT_TRUE(devices->availableDevices(CaptuRE::CaptureTypeRecordedVideo | CaptuRE::CaptureTypeVideo).empty());

    // Once unregistered, neither part reports to it.
    devices->UnregisterEventHandler(&observer);
    add("again");
    listing->set({RefPtr<ICaptureDevice>(new Camera("usb-again"))});
    refreshFromThread(monitor);
    EXPECT_EQ(observer.events.size(), 3u);
}

} // namespace
