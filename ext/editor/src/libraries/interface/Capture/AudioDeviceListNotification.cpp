#include "Capture/AudioDeviceListNotification.h"

namespace Capture {

AudioDeviceListNotification::AudioDeviceListNotification(
    std::map<std::string, std::string> const& names, std::deque<std::string> const& ids)
    : names(names)
    , ids(ids)
{ }

AudioDeviceListNotification::~AudioDeviceListNotification() = default;

} // namespace Capture
