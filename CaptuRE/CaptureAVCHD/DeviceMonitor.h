#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <corebase/EventHandlerList.h>
#include <grabbase/IDeviceMonitor.h>
#include <grabbase/IDeviceRegistry.h>

#include "UsbWatch.h"

class QTimer;

namespace Vorlix::CaptuRE::AVCHD {

// Publishes the camcorder volumes the USB watch finds as capture devices, every 500 ms on the thread
// that made it (which runs a Qt event loop); availableDevices is to be asked there too.
class DeviceMonitorImpl final : public RefCountImpl<IDeviceMonitor>
{
public:
    // Volumes are scanned below `root`; the events come from `source`.
    static RefPtr<DeviceMonitorImpl> Create(const std::string& root, std::unique_ptr<IUsbEventSource> source);

    std::vector<RefPtr<ICaptureDevice>> availableDevices(int captureTypes) const override;
    void RegisterEventHandler(IDeviceMonitorObserver* observer) override;
    void UnregisterEventHandler(IDeviceMonitorObserver* observer) override;
    std::string GetImplName() const override;

    // For tests: holds the volume lists as a running refresh does.
    std::unique_lock<std::mutex> holdVolumeLists() { return std::unique_lock<std::mutex>(m_lists.mutex); }

    static constexpr int PUBLICATION_INTERVAL_MS = 500;

private:
    DeviceMonitorImpl(const std::string& root, std::unique_ptr<IUsbEventSource> source);
    // Stops the watch first, so that nothing fills the lists while they go.
    ~DeviceMonitorImpl() override;

    // Skips the round while a refresh holds the lists.
    void publish();

    std::vector<RefPtr<ICaptureDevice>> m_devices;
    VolumeLists m_lists;
    Core::EventHandlerList<IDeviceMonitorObserver> m_observers;
    std::unique_ptr<QTimer> m_timer;
    std::unique_ptr<UsbWatch> m_watch;
};

// The plug-in's device monitor: passes its implementation's events on to its own observers.
class DeviceMonitor final : public RefCountImpl<IDeviceMonitor>, public IDeviceMonitorObserver
{
public:
    // Watches USB and the volumes of the system, or those below the root SetVolumeRoot gave. The
    // listener is not used: observers register through RegisterEventHandler.
    static RefPtr<DeviceMonitor> Create(const RefPtr<IDeviceListener>& listener);
    static RefPtr<DeviceMonitor> Create(const std::string& root, std::unique_ptr<IUsbEventSource> source);

    // Where monitors made later look for volumes: "/" (the default) or a test's tree, where no
    // USB event is awaited.
    static void SetVolumeRoot(const std::string& root);

    std::vector<RefPtr<ICaptureDevice>> availableDevices(int captureTypes) const override;
    void RegisterEventHandler(IDeviceMonitorObserver* observer) override;
    void UnregisterEventHandler(IDeviceMonitorObserver* observer) override;
    std::string GetImplName() const override;

    void deviceArrived(const RefPtr<ICaptureDevice>& device) override;
    void deviceLeft(const RefPtr<ICaptureDevice>& device) override;

private:
    explicit DeviceMonitor(RefPtr<DeviceMonitorImpl> impl);
    ~DeviceMonitor() override;

    const RefPtr<DeviceMonitorImpl> m_impl;
    Core::EventHandlerList<IDeviceMonitorObserver> m_observers;
};

} // namespace Vorlix::CaptuRE::AVCHD
