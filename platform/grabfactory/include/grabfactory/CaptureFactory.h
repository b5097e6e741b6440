#pragma once

#include <grabbase/CaptureSession.h>

namespace Vorlix::CaptuRE {

class CaptureFactory
{
public:
    // Lists the system's video-capture devices (Video4Linux2 nodes that capture video, named by
    // their /dev/v4l/by-id name where there is one) and opens sessions through the unit's device,
    // so devices made elsewhere (tests) are opened the same way.
    static RefPtr<ICaptureFactory> Create();
};

} // namespace Vorlix::CaptuRE
