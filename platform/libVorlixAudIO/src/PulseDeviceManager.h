#pragma once

#include <memory>

namespace Vorlix::AudIO {
class AudioDeviceManager;
}

namespace Vorlix::AudIO::Pulse {

// The device manager on the sound server named by the environment (PULSE_SERVER, else the user's).
std::unique_ptr<AudioDeviceManager> CreateDeviceManager();

} // namespace Vorlix::AudIO::Pulse
