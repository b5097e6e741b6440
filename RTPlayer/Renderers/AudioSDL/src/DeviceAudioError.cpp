#include "rtaudiosdl/DeviceAudioError.h"

namespace Vorlix::Player {

DeviceAudioError::~DeviceAudioError() = default;

} // namespace Vorlix::Player
