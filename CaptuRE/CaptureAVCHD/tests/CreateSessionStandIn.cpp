#include <grabbase/CaptureSession.h>

#include "CaptureDevice.h"

// Sessions of the device are not built in this tree yet.
Vorlix::RefPtr<Vorlix::CaptuRE::ICaptureSession> Vorlix::CaptuRE::AVCHD::CaptureDevice::CreateSession(const CaptureSessionInitializer&) { return nullptr; }
