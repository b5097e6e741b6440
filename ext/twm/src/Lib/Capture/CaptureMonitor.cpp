#include "Capture/CaptureMonitor.h"

#include <QFileInfo>
#include <QTimer>

#include <glog/logging.h>

#include <libTWInt/InstanceRegistry.h>
#include <libTWUtilCommon/DeviceMonitor.h>
#include <libVQtUtil/FileSystemQueries.h>

namespace Vorlix::Tarnwell {

class CaptureMonitor::Impl : public CaptuRE::IDeviceMonitorObserver
{
public:
    Impl(CaptureMonitor& owner, std::shared_ptr<DeviceMonitor> deviceMonitor, long long threshold)
        : owner(owner)
        , deviceMonitor(std::move(deviceMonitor))
        , threshold(threshold)
    {
        InstanceRegistry::Register<ICaptureMonitor>(&owner);
    }
    ~Impl() override { InstanceRegistry::Unregister<ICaptureMonitor>(&owner); }

    void deviceArrived(const RefPtr<CaptuRE::ICaptureDevice>&) override { }
    void deviceLeft(const RefPtr<CaptuRE::ICaptureDevice>& device) override
    {
        if (!device)
            return;
        const Provider gone(device);
        for (const Provider& provider : providers) {
            if (provider.type == gone.type && provider.uid == gone.uid) {
                owner.m_eventHandlers.PerformAll(&ICaptureMonitorObserver::OnDeviceDisconnect);
                return;
            }
        }
    }

    RefPtr<CaptuRE::IDeviceMonitor> captureDevices() const
    {
        return deviceMonitor ? deviceMonitor->GetDeviceMonitor() : nullptr;
    }

    CaptureMonitor& owner;
    std::vector<Provider> providers;
    std::shared_ptr<DeviceMonitor> deviceMonitor;
    QTimer timer;
    std::string folder;
    long long threshold;
    std::function<long long(const ioPath&)> freeSpace = &Util::GetAvailableDiskSpace;
};

CaptureMonitor::CaptureMonitor(
    std::shared_ptr<DeviceMonitor> deviceMonitor, const BasicSize<long long, std::ratio<1, 1>>& threshold)
    : m_impl(std::make_unique<Impl>(*this, std::move(deviceMonitor), threshold.count()))
{
    QObject::connect(&m_impl->timer, &QTimer::timeout, [this] { CheckFreeSpace(); });
}

CaptureMonitor::~CaptureMonitor()
{
    StopMonitoring();
}

void CaptureMonitor::StartMonitoring(const std::vector<Provider>& providers, const ioPath& path)
{
    m_impl->providers = providers;
    if (RefPtr<CaptuRE::IDeviceMonitor> devices = m_impl->captureDevices())
        devices->RegisterEventHandler(m_impl.get());
    m_impl->folder = QFileInfo(QString::fromStdString(path.string())).absolutePath().toStdString();
    m_impl->timer.start(1000);
}

void CaptureMonitor::StopMonitoring()
{
    if (RefPtr<CaptuRE::IDeviceMonitor> devices = m_impl->captureDevices())
        devices->UnregisterEventHandler(m_impl.get());
    m_impl->timer.stop();
}

void CaptureMonitor::CheckFreeSpace()
{
    if (!m_impl->timer.isActive())
        return;
    const long long available = m_impl->freeSpace(ioPath(m_impl->folder));
    // A folder that cannot be asked (gone with its drive) gives no figure to compare.
    if (available >= 0 && m_impl->threshold >= available) {
        m_impl->timer.stop();
        m_eventHandlers.PerformAll(&ICaptureMonitorObserver::OnOverflowDrive);
    }
}

} // namespace Vorlix::Tarnwell

namespace Vorlix::Tarnwell {

void CaptureMonitor::SetFreeSpaceQuery(std::function<long long(const ioPath&)> query)
{
    m_impl->freeSpace = query ? std::move(query) : std::function<long long(const ioPath&)>(&Util::GetAvailableDiskSpace);
}

} // namespace Vorlix::Tarnwell
