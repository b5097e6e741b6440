#pragma once

#include <functional>
#include <memory>
#include <string>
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

    // The system's cameras, kept current as they are plugged in and out, joined by the monitors of the
    // device plug-ins beside the executable (made here, on the constructing thread).
    DeviceMonitor();
    // Over `monitor` (tests hand in a list of their own); null watches the system's cameras as above.
    explicit DeviceMonitor(RefPtr<CaptuRE::IDeviceMonitor> monitor);
    // Over `listing`, listed now and again at each Refresh. Devices are told apart by their ids; one
    // that stays keeps its object. Observers hear of arrivals and departures on the GUI thread (the
    // thread of the application object; without one, on the thread that refreshes).
    explicit DeviceMonitor(DeviceListing listing);
    // Over `listing` as above, joined by the monitors of the device plug-ins in `pluginFolder` (empty:
    // beside the executable). The cameras count for the video capture type only; each plug-in's
    // monitor answers for the types itself, and reports to the observers on the threads it chooses.
    DeviceMonitor(DeviceListing listing, const std::string& pluginFolder);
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
