#pragma once

#include <memory>
#include <vector>

#include "Capture/CaptureSettings.h"
#include "Capture/Provider.h"

namespace Vorlix::Util {
struct MonitorInfo;
}

namespace Vorlix::Tarnwell {

class AudioController;
class DeviceMonitor;

// The inputs of a recording, in order: the screen over the settings' area (named after the monitor
// that holds most of it, its sizes scaled by `scale`), the system sound when it is on, the chosen
// microphones present, and the web camera when it is on and present. Inputs that are gone are left
// out, with a log line. Null services leave out what they would give.
std::vector<Provider> CreateProvidersFromSettings(const CaptureSettings& settings,
    const std::shared_ptr<AudioController>& audioController, const std::shared_ptr<DeviceMonitor>& deviceMonitor,
    double scale);

// As above over the given monitors instead of the X server's.
std::vector<Provider> CreateProvidersFromSettings(const CaptureSettings& settings,
    const std::shared_ptr<AudioController>& audioController, const std::shared_ptr<DeviceMonitor>& deviceMonitor,
    double scale, const std::vector<Util::MonitorInfo>& monitors);

} // namespace Vorlix::Tarnwell
