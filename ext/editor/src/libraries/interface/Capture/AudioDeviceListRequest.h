#pragma once

#include "Capture/Audio.h"
#include "Message/Types.h"

namespace Capture {

// Asks for the list of audio inputs; answered by an AudioDeviceListNotification.
class AudioDeviceListRequest : public ::Message::Types::Request<Capture::Audio>
{
public:
    AudioDeviceListRequest();
    ~AudioDeviceListRequest() override;
};

} // namespace Capture
