#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <corebase/RefCountable.h>
#include <grabbase/IDeviceMonitor.h>

namespace Vorlix::Tarnwell {

// The capture program's access to the capture-device monitor, shared by everything that watches
// cameras.
class DeviceMonitor
{
public:
    // The devices present now; asked again at every change.
    using DeviceListing = std::function<std::vector<RefPtr<CaptuRE::ICaptureDevice>>()>;

    // The system's cameras, kept current as they are plugged in and out.
    DeviceMonitor();
    // Over `monitor` (tests hand in a list of their own); null watches the system's cameras as above.
    explicit DeviceMonitor(RefPtr<CaptuRE::IDeviceMonitor> monitor);
    // Over `listing`, listed now and again at each Refresh. Devices are told apart by their ids; one
    // that stays keeps its object. Observers hear of arrivals and departures on the GUI thread (the
    // thread of the application object; without one, on the thread that refreshes).
    explicit DeviceMonitor(DeviceListing listing);
    ~DeviceMonitor();
    DeviceMonitor(const DeviceMonitor&) = delete;
    DeviceMonitor& operator=(const DeviceMonitor&) = delete;

    RefPtr<CaptuRE::IDeviceMonitor> GetDeviceMonitor() const;

    // Lists the devices anew; may be called on any thread. Does nothing for a monitor handed in.
    void Refresh();

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Tarnwell
