#include "CaptureDevice.h"

namespace Vorlix::CaptuRE::AVCHD {

// Stand-in until the device lands.
RefPtr<CaptureDevice> CaptureDevice::Create(const USBDevice&, bool)
{
    return nullptr;
}

} // namespace Vorlix::CaptuRE::AVCHD
