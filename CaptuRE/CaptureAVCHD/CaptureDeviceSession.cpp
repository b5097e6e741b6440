#include "CaptureDevice.h"

#include "CaptureSession.h"

namespace Vorlix::CaptuRE::AVCHD {

RefPtr<ICaptureSession> CaptureDevice::CreateSession(const CaptureSessionInitializer& initializer)
{
    return CaptureSession::Create(initializer.units);
}

} // namespace Vorlix::CaptuRE::AVCHD
