#pragma once

#include <functional>
#include <string>

#include <corebase/RefCountable.h>
#include <grabbase/IDeviceMonitor.h>

namespace Vorlix::CaptuRE {

// What the capture-device factory lends a monitor it makes, to hear of its devices. The monitors of
// the device plug-ins report to the observers registered with them instead.
class IDeviceListener : public virtual IRefCountable, public IDeviceMonitorObserver
{
protected:
    ~IDeviceListener() override = default;
};

using DeviceMonitorFactory = std::function<RefPtr<IDeviceMonitor>(const RefPtr<IDeviceListener>&)>;

// What a device plug-in's exported Registrator is called with.
class IDeviceRegistry
{
public:
    // The plug-in's implementation name (Proc::ImplNames) and how to make its device monitor.
    virtual void RegisterDeviceMonitor(const std::string& implName, const DeviceMonitorFactory& factory) = 0;

protected:
    virtual ~IDeviceRegistry() = default;
};

// The function every device plug-in exports, under the name "Registrator".
using RegistratorFunction = void (*)(IDeviceRegistry* registry);

} // namespace Vorlix::CaptuRE
