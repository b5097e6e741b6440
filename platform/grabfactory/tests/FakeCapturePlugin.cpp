// A device plug-in for tests: its monitor lists the devices the test adds through the exported hooks
// below, under the recorded-video capture type, and reports them on the calling thread.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include <corebase/EventHandlerList.h>
#include <grabbase/IDeviceRegistry.h>

using namespace Vorlix;
using namespace Vorlix::CaptuRE;

namespace {

const char* const FakeImplName = "fakecapture";

class FakeDevice final : public RefCountImpl<ICaptureDevice>
{
public:
    explicit FakeDevice(std::string id)
        : m_id(std::move(id))
    { }
    std::string GetID() const override { return m_id; }
    std::string GetDisplayName() const override { return "Fake " + m_id; }
    int GetSupportedCaptureType() const override { return CaptureTypeRecordedVideo; }
    std::string GetImplName() const override { return FakeImplName; }

private:
    const std::string m_id;
};

class FakeMonitor;
std::mutex g_mutex; // g_monitors
std::vector<FakeMonitor*> g_monitors;
int g_registrations = 0;

class FakeMonitor final : public RefCountImpl<IDeviceMonitor>
{
public:
    FakeMonitor()
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_monitors.push_back(this);
    }

    std::vector<RefPtr<ICaptureDevice>> availableDevices(int captureTypes) const override
    {
        if ((captureTypes & CaptureTypeRecordedVideo) == 0)
            return {};
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_devices;
    }
    void RegisterEventHandler(IDeviceMonitorObserver* observer) override { m_observers.RegisterEventHandler(observer); }
    void UnregisterEventHandler(IDeviceMonitorObserver* observer) override { m_observers.UnregisterEventHandler(observer); }
    std::string GetImplName() const override { return FakeImplName; }

    void add(const std::string& id)
    {
        RefPtr<ICaptureDevice> device(new FakeDevice(id));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_devices.push_back(device);
        }
        m_observers.PerformAll(&IDeviceMonitorObserver::deviceArrived, device);
    }

    void remove(const std::string& id)
    {
        std::vector<RefPtr<ICaptureDevice>> gone;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto it = m_devices.begin(); it != m_devices.end();) {
                if ((*it)->GetID() == id) {
                    gone.push_back(*it);
                    it = m_devices.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const auto& device : gone)
            m_observers.PerformAll(&IDeviceMonitorObserver::deviceLeft, device);
    }

private:
    ~FakeMonitor() override
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_monitors.erase(std::remove(g_monitors.begin(), g_monitors.end(), this), g_monitors.end());
    }

    mutable std::mutex m_mutex;
    std::vector<RefPtr<ICaptureDevice>> m_devices;
    Core::EventHandlerList<IDeviceMonitorObserver> m_observers;
};

template <class Action>
void forEachMonitor(Action action)
{
    std::vector<RefPtr<FakeMonitor>> monitors;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        monitors.assign(g_monitors.begin(), g_monitors.end());
    }
    for (const auto& monitor : monitors)
        action(*monitor);
}

} // namespace

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT void Registrator(IDeviceRegistry* registry)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        ++g_registrations;
    }
    registry->RegisterDeviceMonitor(
        FakeImplName, [](const RefPtr<IDeviceListener>&) { return RefPtr<IDeviceMonitor>(new FakeMonitor); });
}

// How often Registrator was called in this process.
FAKE_EXPORT int FakeCaptureRegistrations()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_registrations;
}

// Every live monitor of the plug-in gains, or loses, the device `id`.
FAKE_EXPORT void FakeCaptureAdd(const char* id)
{
    forEachMonitor([id](FakeMonitor& monitor) { monitor.add(id); });
}

FAKE_EXPORT void FakeCaptureRemove(const char* id)
{
    forEachMonitor([id](FakeMonitor& monitor) { monitor.remove(id); });
}
