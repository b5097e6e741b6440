#include "libTWUtilCommon/DeviceListMonitor.h"

#include <algorithm>

namespace Vorlix::CaptuRE {

DeviceListMonitor::~DeviceListMonitor() = default;

std::vector<RefPtr<ICaptureDevice>> DeviceListMonitor::availableDevices(int) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_devices;
}

void DeviceListMonitor::RegisterEventHandler(IDeviceMonitorObserver* observer)
{
    m_observers.RegisterEventHandler(observer);
}

void DeviceListMonitor::UnregisterEventHandler(IDeviceMonitorObserver* observer)
{
    m_observers.UnregisterEventHandler(observer);
}

void DeviceListMonitor::AddDevice(const RefPtr<ICaptureDevice>& device)
{
    if (!device)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (std::find(m_devices.begin(), m_devices.end(), device) != m_devices.end())
            return;
        m_devices.push_back(device);
    }
    m_observers.PerformAll(&IDeviceMonitorObserver::deviceArrived, device);
}

void DeviceListMonitor::RemoveDevice(const RefPtr<ICaptureDevice>& device)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = std::find(m_devices.begin(), m_devices.end(), device);
        if (found == m_devices.end())
            return;
        m_devices.erase(found);
    }
    m_observers.PerformAll(&IDeviceMonitorObserver::deviceLeft, device);
}

} // namespace Vorlix::CaptuRE
