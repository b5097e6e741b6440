#pragma once

#include <corebase/RefCountable.h>
#include <grabbase/IDeviceMonitor.h>

namespace Vorlix::Tarnwell {

// The capture program's access to the capture-device monitor, shared by everything that watches
// cameras.
class DeviceMonitor
{
public:
    // A monitor of its own that knows no device until the system's device sources fill it.
    DeviceMonitor();
    // Over `monitor` (tests hand in a list of their own); null makes one as above.
    explicit DeviceMonitor(RefPtr<CaptuRE::IDeviceMonitor> monitor);

    RefPtr<CaptuRE::IDeviceMonitor> GetDeviceMonitor() const { return m_monitor; }

private:
    RefPtr<CaptuRE::IDeviceMonitor> m_monitor;
};

} // namespace Vorlix::Tarnwell
