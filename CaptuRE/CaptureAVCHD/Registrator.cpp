#include <grabbase/IDeviceRegistry.h>
#include <procbase/ImplNames.h>

#include "DeviceMonitor.h"

using namespace Vorlix;
using namespace Vorlix::CaptuRE;

// The capture-device factory's entry into the plug-in.
extern "C" __attribute__((visibility("default"))) void Registrator(IDeviceRegistry* registry)
{
    if (!registry)
        return;
    registry->RegisterDeviceMonitor(Proc::ImplNames::AVCHD,
        [](const RefPtr<IDeviceListener>& listener) -> RefPtr<IDeviceMonitor> {
            return AVCHD::DeviceMonitor::Create(listener);
        });
}

// For tests: monitors made later look for volumes below `root` (a tree laid out like "/") instead of
// the system's, and await no USB event.
extern "C" __attribute__((visibility("default"))) void RegistratorVolumeRoot(const char* root)
{
    AVCHD::DeviceMonitor::SetVolumeRoot(root ? root : "/");
}
