#include "libTWUtilCommon/DeviceMonitor.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <corebase/EventHandlerList.h>
#include <grabfactory/CameraMonitor.h>
#include <grabfactory/CaptureFactory.h>
#include <grabfactory/DevicePlugins.h>

#include <glog/logging.h>

namespace Vorlix::Tarnwell {

namespace {

using CaptuRE::ICaptureDevice;
using CaptuRE::IDeviceMonitorObserver;
using Devices = std::vector<RefPtr<ICaptureDevice>>;

const char* const ImplName = "devicemonitor";

bool hasId(const Devices& devices, const std::string& id)
{
    return std::any_of(devices.begin(), devices.end(), [&](const auto& device) { return device->GetID() == id; });
}

// What the listing monitor keeps; queued refreshes hold it weakly, so one arriving after the monitor
// is gone does nothing.
struct ListingState
{
    DeviceMonitor::DeviceListing listing;
    mutable std::mutex mutex; // devices
    Devices devices;
    Core::EventHandlerList<IDeviceMonitorObserver> observers;

    Devices list() const
    {
        Devices fresh = listing ? listing() : Devices();
        fresh.erase(std::remove(fresh.begin(), fresh.end(), nullptr), fresh.end());
        return fresh;
    }

    // On the reporting thread.
    void update()
    {
        const Devices fresh = list();
        Devices left, arrived, kept;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (const auto& device : devices)
                (hasId(fresh, device->GetID()) ? kept : left).push_back(device);
            for (const auto& device : fresh) {
                if (!hasId(devices, device->GetID()) && !hasId(arrived, device->GetID())) {
                    arrived.push_back(device);
                    kept.push_back(device);
                }
            }
            devices = kept;
        }
        for (const auto& device : left)
            observers.PerformAll(&IDeviceMonitorObserver::deviceLeft, device);
        for (const auto& device : arrived)
            observers.PerformAll(&IDeviceMonitorObserver::deviceArrived, device);
    }
};

class ListingMonitor final : public RefCountImpl<CaptuRE::IDeviceMonitor>
{
public:
    explicit ListingMonitor(DeviceMonitor::DeviceListing listing)
        : m_state(std::make_shared<ListingState>())
    {
        m_state->listing = std::move(listing);
        m_state->devices = m_state->list();
        if (QCoreApplication* app = QCoreApplication::instance()) {
            m_context = new QObject();
            m_context->moveToThread(app->thread());
        }
    }

    Devices availableDevices(int captureTypes) const override
    {
        if ((captureTypes & CaptuRE::CaptureTypeVideo) == 0)
            return {};
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->devices;
    }
    void RegisterEventHandler(IDeviceMonitorObserver* observer) override
    {
        m_state->observers.RegisterEventHandler(observer);
    }
    void UnregisterEventHandler(IDeviceMonitorObserver* observer) override
    {
        m_state->observers.UnregisterEventHandler(observer);
    }
    std::string GetImplName() const override { return ImplName; }

    void Refresh()
    {
        if (!m_context) {
            m_state->update();
            return;
        }
        std::weak_ptr<ListingState> weak = m_state;
        QMetaObject::invokeMethod(
            m_context,
            [weak] {
                if (auto state = weak.lock())
                    state->update();
            },
            Qt::QueuedConnection);
    }

private:
    ~ListingMonitor() override
    {
        // May be released on any thread; elsewhere than its own the context goes on its own.
        if (!m_context)
            return;
        if (m_context->thread() == QThread::currentThread())
            delete m_context;
        else
            m_context->deleteLater();
    }

    std::shared_ptr<ListingState> m_state;
    QObject* m_context = nullptr;
};

// The cameras' monitor and the plug-ins' as one: every part answers for the capture types it knows,
// and every observer hears each part on that part's own thread.
class JoinedMonitor final : public RefCountImpl<CaptuRE::IDeviceMonitor>
{
public:
    explicit JoinedMonitor(std::vector<RefPtr<CaptuRE::IDeviceMonitor>> parts)
        : m_parts(std::move(parts))
    { }

    Devices availableDevices(int captureTypes) const override
    {
        Devices devices;
        for (const auto& part : m_parts) {
            const Devices own = part->availableDevices(captureTypes);
            devices.insert(devices.end(), own.begin(), own.end());
        }
        return devices;
    }
    void RegisterEventHandler(IDeviceMonitorObserver* observer) override
    {
        for (const auto& part : m_parts)
            part->RegisterEventHandler(observer);
    }
    void UnregisterEventHandler(IDeviceMonitorObserver* observer) override
    {
        for (const auto& part : m_parts)
            part->UnregisterEventHandler(observer);
    }
    std::string GetImplName() const override { return ImplName; }

private:
    ~JoinedMonitor() override = default;

    const std::vector<RefPtr<CaptuRE::IDeviceMonitor>> m_parts;
};

// The monitors of the plug-ins in `folder`; one that cannot be made is left out. The plug-ins report
// to the observers registered with their monitors, so they are lent no listener.
std::vector<RefPtr<CaptuRE::IDeviceMonitor>> pluginMonitors(const std::string& folder)
{
    std::vector<RefPtr<CaptuRE::IDeviceMonitor>> monitors;
    for (const CaptuRE::DevicePlugin& plugin : CaptuRE::LoadDevicePlugins(folder)) {
        try {
            if (RefPtr<CaptuRE::IDeviceMonitor> monitor = plugin.factory(RefPtr<CaptuRE::IDeviceListener>()))
                monitors.push_back(std::move(monitor));
            else
                LOG(ERROR) << "The device plug-in " << plugin.implName << " made no device monitor";
        } catch (const std::exception& error) {
            LOG(ERROR) << "Cannot make the device monitor of " << plugin.implName << ": " << error.what();
        }
    }
    return monitors;
}

} // namespace

class DeviceMonitor::Impl
{
public:
    RefPtr<CaptuRE::IDeviceMonitor> monitor;
    RefPtr<ListingMonitor> listing;
    // Declared last: it stops calling Refresh before the listing goes.
    std::unique_ptr<CaptuRE::CameraMonitor> cameras;

    // The listing joined by the monitors of the plug-ins in `folder`, made on this thread.
    void joinPlugins(const std::string& folder)
    {
        std::vector<RefPtr<CaptuRE::IDeviceMonitor>> parts = pluginMonitors(folder);
        parts.insert(parts.begin(), listing);
        monitor = RefPtr<CaptuRE::IDeviceMonitor>(new JoinedMonitor(std::move(parts)));
    }
};

DeviceMonitor::DeviceMonitor()
    : DeviceMonitor(RefPtr<CaptuRE::IDeviceMonitor>())
{
    d->joinPlugins(std::string());
}

DeviceMonitor::DeviceMonitor(RefPtr<CaptuRE::IDeviceMonitor> monitor)
    : d(std::make_unique<Impl>())
{
    if (monitor) {
        d->monitor = std::move(monitor);
        return;
    }
    RefPtr<CaptuRE::ICaptureFactory> factory = CaptuRE::CaptureFactory::Create();
    d->listing = RefPtr<ListingMonitor>(new ListingMonitor([factory] { return factory->GetDevices(); }));
    d->monitor = d->listing;
    d->cameras = std::make_unique<CaptuRE::CameraMonitor>([this] { Refresh(); });
}

DeviceMonitor::DeviceMonitor(DeviceListing listing)
    : d(std::make_unique<Impl>())
{
    d->listing = RefPtr<ListingMonitor>(new ListingMonitor(std::move(listing)));
    d->monitor = d->listing;
}

DeviceMonitor::DeviceMonitor(DeviceListing listing, const std::string& pluginFolder)
    : DeviceMonitor(std::move(listing))
{
    d->joinPlugins(pluginFolder);
}

DeviceMonitor::~DeviceMonitor()
{
    d->cameras.reset();
}

RefPtr<CaptuRE::IDeviceMonitor> DeviceMonitor::GetDeviceMonitor() const
{
    return d->monitor;
}

void DeviceMonitor::Refresh()
{
    if (d->listing)
        d->listing->Refresh();
}

} // namespace Vorlix::Tarnwell
