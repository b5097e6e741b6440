#include "grabbase/ICaptureDevice.h"

#include "grabbase/CaptureSession.h"
#include "grabbase/ICaptureSettings.h"

namespace Vorlix::CaptuRE {

int ICaptureDevice::GetSupportedCaptureType() const
{
    return 0;
}

std::vector<RefPtr<ICaptureSettings>> ICaptureDevice::GetAvailableSettings(int) const
{
    return {};
}

RefPtr<ICaptureSession> ICaptureDevice::CreateSession(const CaptureSessionInitializer&)
{
    return nullptr;
}

} // namespace Vorlix::CaptuRE
