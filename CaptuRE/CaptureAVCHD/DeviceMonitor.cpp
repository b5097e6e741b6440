#include "DeviceMonitor.h"

#include <algorithm>

#include <QTimer>

#include <procbase/ImplNames.h>

#include "CaptureDevice.h"

namespace Vorlix::CaptuRE::AVCHD {

namespace {

std::mutex g_rootMutex;
std::string g_root = "/";

std::string volumeRoot()
{
    std::lock_guard<std::mutex> lock(g_rootMutex);
    return g_root;
}

} // namespace

RefPtr<DeviceMonitorImpl> DeviceMonitorImpl::Create(const std::string& root, std::unique_ptr<IUsbEventSource> source)
{
    return RefPtr<DeviceMonitorImpl>(new DeviceMonitorImpl(root, std::move(source)));
}

DeviceMonitorImpl::DeviceMonitorImpl(const std::string& root, std::unique_ptr<IUsbEventSource> source)
    : m_timer(std::make_unique<QTimer>())
{
    m_timer->setInterval(PUBLICATION_INTERVAL_MS);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { publish(); });
    m_timer->start();
    m_watch = std::make_unique<UsbWatch>(VolumeScanner(root), std::move(source), m_lists);
}

DeviceMonitorImpl::~DeviceMonitorImpl()
{
    m_watch.reset();
    m_timer.reset();
}

std::vector<RefPtr<ICaptureDevice>> DeviceMonitorImpl::availableDevices(int captureTypes) const
{
    if (captureTypes & CaptureTypeRecordedVideo)
        return m_devices;
    return {};
}

void DeviceMonitorImpl::RegisterEventHandler(IDeviceMonitorObserver* observer)
{
    m_observers.RegisterEventHandler(observer);
}

void DeviceMonitorImpl::UnregisterEventHandler(IDeviceMonitorObserver* observer)
{
    m_observers.UnregisterEventHandler(observer);
}

std::string DeviceMonitorImpl::GetImplName() const
{
    return Proc::ImplNames::AVCHD;
}

void DeviceMonitorImpl::publish()
{
    std::unique_lock<std::mutex> lock(m_lists.mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    for (const USBDevice& volume : m_lists.arrived) {
        if (const RefPtr<ICaptureDevice> device = CaptureDevice::Create(volume, true)) {
            m_devices.push_back(device);
            m_observers.PerformForEachEventHandler(&IDeviceMonitorObserver::deviceArrived, device);
        }
    }
    m_lists.arrived.clear();
    for (const USBDevice& volume : m_lists.left) {
        // The volume is gone, so the key device finds no folder; it only serves to compare.
        const RefPtr<ICaptureDevice> key = CaptureDevice::Create(volume, false);
        const auto found = std::find_if(m_devices.begin(), m_devices.end(),
            [&key](const RefPtr<ICaptureDevice>& device) { return *device == *key; });
        if (found != m_devices.end()) {
            m_devices.erase(found);
            m_observers.PerformForEachEventHandler(&IDeviceMonitorObserver::deviceLeft, key);
        }
    }
    m_lists.left.clear();
}

RefPtr<DeviceMonitor> DeviceMonitor::Create(const RefPtr<IDeviceListener>&)
{
    const std::string root = volumeRoot();
    return Create(root, root == "/" ? CreateUdevEventSource() : CreateQuietEventSource());
}

RefPtr<DeviceMonitor> DeviceMonitor::Create(const std::string& root, std::unique_ptr<IUsbEventSource> source)
{
    return RefPtr<DeviceMonitor>(new DeviceMonitor(DeviceMonitorImpl::Create(root, std::move(source))));
}

void DeviceMonitor::SetVolumeRoot(const std::string& root)
{
    std::lock_guard<std::mutex> lock(g_rootMutex);
    g_root = root.empty() ? "/" : root;
}

DeviceMonitor::DeviceMonitor(RefPtr<DeviceMonitorImpl> impl)
    : m_impl(std::move(impl))
{
    m_impl->RegisterEventHandler(this);
}

DeviceMonitor::~DeviceMonitor()
{
    m_impl->UnregisterEventHandler(this);
}

std::vector<RefPtr<ICaptureDevice>> DeviceMonitor::availableDevices(int captureTypes) const
{
    return m_impl->availableDevices(captureTypes);
}

void DeviceMonitor::RegisterEventHandler(IDeviceMonitorObserver* observer)
{
    m_observers.RegisterEventHandler(observer);
}

void DeviceMonitor::UnregisterEventHandler(IDeviceMonitorObserver* observer)
{
    m_observers.UnregisterEventHandler(observer);
}

std::string DeviceMonitor::GetImplName() const
{
    return Proc::ImplNames::AVCHD;
}

void DeviceMonitor::deviceArrived(const RefPtr<ICaptureDevice>& device)
{
    m_observers.PerformForEachEventHandler(&IDeviceMonitorObserver::deviceArrived, device);
}

void DeviceMonitor::deviceLeft(const RefPtr<ICaptureDevice>& device)
{
    m_observers.PerformForEachEventHandler(&IDeviceMonitorObserver::deviceLeft, device);
}

} // namespace Vorlix::CaptuRE::AVCHD
