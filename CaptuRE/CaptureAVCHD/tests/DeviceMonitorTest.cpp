#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <set>
#include <thread>

#include <QTest>

#include <gmock/gmock.h>

#include <testsupport/LogLines.h>
#include <testsupport/TempDir.h>
#include <testsupport/Wait.h>

#include "DeviceMonitor.h"
#include "VolumeTree.h"

using namespace std::chrono_literals;
using Klipwerk::Test::LogLines;
using Klipwerk::Test::Volume;
using Klipwerk::Test::VolumeTree;
using Vorlix::RefPtr;
using Vorlix::CaptuRE::ICaptureDevice;
using Vorlix::CaptuRE::IDeviceMonitorObserver;
using Vorlix::CaptuRE::AVCHD::DeviceMonitor;
using Vorlix::CaptuRE::AVCHD::DeviceMonitorImpl;
using Vorlix::CaptuRE::AVCHD::IUsbEventSource;
using Vorlix::CaptuRE::AVCHD::CreateUdevEventSource;

namespace {

// The USB events a test announces.
struct UsbFeed
{
    void announce(IUsbEventSource::Event event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
        changed.notify_all();
    }
    bool waitOpened()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 5s, [this] { return opened; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<IUsbEventSource::Event> events;
    bool opened = false;
    bool refuse = false;
};

class FedSource final : public IUsbEventSource
{
public:
    explicit FedSource(std::shared_ptr<UsbFeed> feed)
        : m_feed(std::move(feed))
    { }

    bool open() override
    {
        std::lock_guard<std::mutex> lock(m_feed->mutex);
        m_feed->opened = true;
        m_feed->changed.notify_all();
        return !m_feed->refuse;
    }

    Event next(std::chrono::milliseconds timeout) override
    {
        std::unique_lock<std::mutex> lock(m_feed->mutex);
        if (!m_feed->changed.wait_for(lock, timeout, [this] { return !m_feed->events.empty(); }))
            return Event::None;
        const Event event = m_feed->events.front();
        m_feed->events.pop_front();
        return event;
    }

private:
    const std::shared_ptr<UsbFeed> m_feed;
};

struct Heard
{
    int observer;
    bool arrived;
    RefPtr<ICaptureDevice> device;
};

class Observer final : public IDeviceMonitorObserver
{
public:
    Observer(int id, std::vector<Heard>& heard)
        : m_id(id)
        , m_heard(heard)
    { }
    void deviceArrived(const RefPtr<ICaptureDevice>& device) override { m_heard.push_back({m_id, true, device}); }
    void deviceLeft(const RefPtr<ICaptureDevice>& device) override { m_heard.push_back({m_id, false, device}); }

private:
    const int m_id;
    std::vector<Heard>& m_heard;
};

std::set<std::string> ids(const std::vector<RefPtr<ICaptureDevice>>& devices)
{
    std::set<std::string> result;
    for (const auto& device : devices)
        result.insert(device->GetID());
    return result;
}

const Volume camera {"/media/ann/MY CAM", "8:17", true, true, "", "HANDYCAM"};
const Volume secondCamera {"/media/ann/CAM2", "8:33", true, true, "", ""};

class DeviceMonitorTest : public Klipwerk::Test::TempDir
{
protected:
    DeviceMonitorTest()
        : tree(path().toStdString())
    { }

    RefPtr<DeviceMonitor> monitor()
    {
        return DeviceMonitor::Create(tree.root(), std::make_unique<FedSource>(feed));
    }

    int count(bool arrived) const
    {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(), [arrived](const Heard& h) { return h.arrived == arrived; }));
    }

    const VolumeTree tree;
    const std::shared_ptr<UsbFeed> feed = std::make_shared<UsbFeed>();
    std::vector<Heard> heard;
};

} // namespace

TEST_F(DeviceMonitorTest, PublishesEachRemovableCamcorderVolumeOnce)
{
    const std::vector<Volume> volumes {
        camera,
        {"/run/media/ann/CARD", "179:1", true, false, "", "SD", "DCIM/PRIVATE/stream"},
        {"/media/ann/USBDISK", "8:49", false, true, "usb", "", "Stream"},
        {"/media/ann/STICK", "8:65", true, true, "", "", ""},
        {"/media/ann/INTERNAL", "8:1", false, true, "ata", "", "STREAM"},
        {"/mnt/cam", "8:81", true, true, "usb", ""},
        {"/media/ann/ramdisk", "0:61", true, true, "", ""},
    };
    tree.mount(volumes);
    const RefPtr<DeviceMonitor> devices = monitor();
    EXPECT_EQ(devices->GetRefCount(), 1);
    EXPECT_EQ(devices->GetImplName(), "avchd");
    Observer first(1, heard);
    Observer second(2, heard);
    devices->RegisterEventHandler(&first);
    devices->RegisterEventHandler(&second);

    KW_TRY_COMPARE(heard.size(), 6u);
    const std::set<std::string> expected {camera.mountPoint, "/run/media/ann/CARD", "/media/ann/USBDISK"};
    EXPECT_EQ(ids(devices->availableDevices(1)), expected);
    // Each observer in registration order, with the published object itself.
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].observer, i % 2 ? 2 : 1);
        EXPECT_TRUE(heard[i].arrived);
        EXPECT_EQ(heard[i].device, heard[i - i % 2].device);
    }
    for (const auto& device : devices->availableDevices(1)) {
        if (device->GetID() == camera.mountPoint) {
            EXPECT_EQ(device->GetDisplayName(), "HANDYCAM");
        }
        if (device->GetID() == "/media/ann/USBDISK") {
            EXPECT_EQ(device->GetDisplayName(), "USBDISK");
        }
    }
    EXPECT_TRUE(devices->availableDevices(2).empty());
    EXPECT_TRUE(devices->availableDevices(4).empty());
    EXPECT_EQ(ids(devices->availableDevices(3)), expected);

    // Later rounds publish nothing more.
    QTest::qWait(1200);
    EXPECT_EQ(heard.size(), 6u);
    devices->UnregisterEventHandler(&first);
    devices->UnregisterEventHandler(&second);
}

TEST_F(DeviceMonitorTest, VolumeMountedSecondsAfterItsUsbDeviceIsFound)
{
    tree.mount({camera});
    const RefPtr<DeviceMonitor> devices = monitor();
    Observer observer(1, heard);
    devices->RegisterEventHandler(&observer);
    KW_TRY_COMPARE(heard.size(), 1u);

    feed->announce(IUsbEventSource::Event::Inserted);
    QTest::qWait(3000);
    tree.mount({camera, secondCamera});
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() == 2; }, 15000));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].device->GetID(), secondCamera.mountPoint);
    EXPECT_TRUE(heard[1].arrived);
    EXPECT_EQ(devices->availableDevices(1).size(), 2u);
    devices->UnregisterEventHandler(&observer);
}

TEST_F(DeviceMonitorTest, UnmountingSendsLeftWithAnEqualKeyDevice)
{
    const Volume noRecordings {"/media/ann/STICK", "8:65", true, true, "", "", ""};
    tree.mount({camera, noRecordings});
    const RefPtr<DeviceMonitor> devices = monitor();
    Observer observer(1, heard);
    devices->RegisterEventHandler(&observer);
    KW_TRY_COMPARE(heard.size(), 1u);
    const RefPtr<ICaptureDevice> published = heard[0].device;
    // Past the first removal round, which would see the unmounting itself.
    QTest::qWait(1200);

    LogLines log;
    tree.mount({});
    feed->announce(IUsbEventSource::Event::Removed);
    KW_TRY_COMPARE(heard.size(), 2u);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[1].arrived);
    EXPECT_TRUE(*heard[1].device == *published);
    EXPECT_NE(heard[1].device.get(), published.get());
    EXPECT_TRUE(devices->availableDevices(1).empty());
    // The volume that never was a device goes unannounced.
    QTest::qWait(1200);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(log.count(google::GLOG_INFO, "Left device:"), 2);
    EXPECT_EQ(log.count(google::GLOG_INFO, "Left device:" + tree.volumePath(camera)), 1);
    devices->UnregisterEventHandler(&observer);
}

TEST_F(DeviceMonitorTest, RoundThatFindsTheListsHeldPublishesOnTheNext)
{
    tree.mount({camera});
    LogLines log;
    const RefPtr<DeviceMonitorImpl> devices = DeviceMonitorImpl::Create(tree.root(), std::make_unique<FedSource>(feed));
    Observer observer(1, heard);
    devices->RegisterEventHandler(&observer);
    // No round runs before the event loop does.
    for (int i = 0; i < 500 && log.lines(google::GLOG_INFO, "Arrived new device:").empty(); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(log.lines(google::GLOG_INFO, "Arrived new device:"),
        (std::vector<std::string> {"Arrived new device:" + tree.volumePath(camera)}));

    auto held = devices->holdVolumeLists();
    QTest::qWait(3 * DeviceMonitorImpl::PUBLICATION_INTERVAL_MS);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(devices->availableDevices(1).empty());
    held.unlock();
    KW_TRY_COMPARE(heard.size(), 1u);
    EXPECT_EQ(ids(devices->availableDevices(1)), std::set<std::string> {camera.mountPoint});
    devices->UnregisterEventHandler(&observer);
}

// With nothing mounted the first refresh waits ten seconds for a volume; the monitor going away must
// not wait with it.
TEST_F(DeviceMonitorTest, DestroyedDuringAWaitingRefreshStopsAtOnce)
{
    tree.mount({});
    RefPtr<DeviceMonitor> devices = monitor();
    ASSERT_TRUE(feed->waitOpened());
    std::this_thread::sleep_for(300ms);
    const auto start = std::chrono::steady_clock::now();
    devices.reset();
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(waited.count(), 5000) << "the refresh window is 10000 ms";
}

TEST_F(DeviceMonitorTest, WatchThatCannotStartPublishesNothing)
{
    tree.mount({camera});
    feed->refuse = true;
    const RefPtr<DeviceMonitor> devices = monitor();
    ASSERT_TRUE(feed->waitOpened());
    QTest::qWait(3 * DeviceMonitorImpl::PUBLICATION_INTERVAL_MS);
    EXPECT_TRUE(devices->availableDevices(1).empty());
}

// Where netlink is closed to the process the udev watch says which step failed and ends.
TEST_F(DeviceMonitorTest, UdevWatchStartsOrSaysWhyNot)
{
    tree.mount({camera});
    LogLines log;
    const RefPtr<DeviceMonitor> devices = DeviceMonitor::Create(tree.root(), CreateUdevEventSource());
    static_cast<void>(QTest::qWaitFor([&] { return !devices->availableDevices(1).empty() || !log.lines(google::GLOG_ERROR).empty(); }, 5000));
    const std::vector<std::string> errors = log.lines(google::GLOG_ERROR);
    if (errors.empty()) {
        EXPECT_EQ(ids(devices->availableDevices(1)), std::set<std::string> {camera.mountPoint});
        return;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::AnyOf("Could not create dictionary. Should almost never happen.",
        "Could not create master port - again this would be highly unexpected.",
        "Error in IOServiceAddMatchingNotification"));
    QTest::qWait(3 * DeviceMonitorImpl::PUBLICATION_INTERVAL_MS);
    EXPECT_TRUE(devices->availableDevices(1).empty());
}
