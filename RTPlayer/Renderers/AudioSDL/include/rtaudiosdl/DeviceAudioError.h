#pragma once

#include <rtengine/PlayerException.h>

namespace Vorlix::Player {

// The audio output could not be set up.
class DeviceAudioError : public PlayerException
{
public:
    using PlayerException::PlayerException;
    ~DeviceAudioError() override;
};

} // namespace Vorlix::Player
