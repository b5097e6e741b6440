#include "Capture/AudioDeviceListRequest.h"

namespace Capture {

AudioDeviceListRequest::AudioDeviceListRequest() = default;

AudioDeviceListRequest::~AudioDeviceListRequest() = default;

} // namespace Capture
