#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <corebase/EventHandlerList.h>
#include <grabbase/IDeviceMonitor.h>

namespace Vorlix::CaptuRE {

// A device monitor over a list that its owner keeps: adding and removing devices reports them to the
// observers on the calling thread. Devices are told apart by identity.
class DeviceListMonitor final : public RefCountImpl<IDeviceMonitor>
{
public:
    // Every device counts for every capture type.
    std::vector<RefPtr<ICaptureDevice>> availableDevices(int captureTypes) const override;
    void RegisterEventHandler(IDeviceMonitorObserver* observer) override;
    void UnregisterEventHandler(IDeviceMonitorObserver* observer) override;
    std::string GetImplName() const override { return "devicelist"; }

    // A device already listed is not added or reported again; removing one that is not listed
    // reports nothing.
    void AddDevice(const RefPtr<ICaptureDevice>& device);
    void RemoveDevice(const RefPtr<ICaptureDevice>& device);

private:
    ~DeviceListMonitor() override;

    mutable std::mutex m_mutex;
    std::vector<RefPtr<ICaptureDevice>> m_devices;
    Core::EventHandlerList<IDeviceMonitorObserver> m_observers;
};

} // namespace Vorlix::CaptuRE
