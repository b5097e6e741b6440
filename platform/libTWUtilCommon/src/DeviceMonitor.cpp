#include "libTWUtilCommon/DeviceMonitor.h"

#include "libTWUtilCommon/DeviceListMonitor.h"

namespace Vorlix::Tarnwell {

DeviceMonitor::DeviceMonitor()
    : DeviceMonitor(nullptr)
{ }

DeviceMonitor::DeviceMonitor(RefPtr<CaptuRE::IDeviceMonitor> monitor)
    : m_monitor(monitor ? std::move(monitor) : RefPtr<CaptuRE::IDeviceMonitor>(new CaptuRE::DeviceListMonitor()))
{ }

} // namespace Vorlix::Tarnwell
