#include "CaptureSession.h"

namespace Vorlix::CaptuRE::AVCHD {

// Stand-in until the session lands.
RefPtr<CaptureSession> CaptureSession::Create(const std::vector<CaptureUnit<ICaptureDevice, ICaptureSettings>>&)
{
    return nullptr;
}

} // namespace Vorlix::CaptuRE::AVCHD
