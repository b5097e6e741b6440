#pragma once

#include <string>
#include <vector>

#include <corebase/RefCountable.h>
#include <grabbase/ICaptureDevice.h>

namespace Vorlix::CaptuRE {

// Hears of capture devices coming and going, on the thread the monitor reports on.
class IDeviceMonitorObserver
{
public:
    virtual ~IDeviceMonitorObserver() = default;
    virtual void deviceArrived(const RefPtr<ICaptureDevice>& device) = 0;
    virtual void deviceLeft(const RefPtr<ICaptureDevice>& device) = 0;
};

// The capture devices of the system as they come and go.
class IDeviceMonitor : public virtual IRefCountable
{
public:
    // The devices present now that can capture `captureTypes` (a mask of capture types).
    virtual std::vector<RefPtr<ICaptureDevice>> availableDevices(int captureTypes) const = 0;
    // Null is ignored, and so is an observer already registered. Observers are not owned.
    virtual void RegisterEventHandler(IDeviceMonitorObserver* observer) = 0;
    virtual void UnregisterEventHandler(IDeviceMonitorObserver* observer) = 0;
    // The implementation that made it (Proc::ImplNames).
    virtual std::string GetImplName() const = 0;

protected:
    ~IDeviceMonitor() override = default;
};

} // namespace Vorlix::CaptuRE
