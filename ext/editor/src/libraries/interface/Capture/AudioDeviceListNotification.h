#pragma once

#include "Capture/Audio.h"
#include "Message/Types.h"

#include <deque>
#include <map>
#include <string>

namespace Capture {

// The audio inputs a voice-over can record, sent on request and whenever the system's devices change.
class AudioDeviceListNotification : public ::Message::Types::Notification<Capture::Audio>
{
public:
    AudioDeviceListNotification(std::map<std::string, std::string> const& names, std::deque<std::string> const& ids);
    ~AudioDeviceListNotification() override;

    std::map<std::string, std::string> names; // device id to display name, UTF-8
    std::deque<std::string> ids; // in display order
};

} // namespace Capture
