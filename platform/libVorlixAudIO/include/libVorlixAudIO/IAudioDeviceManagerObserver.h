#pragma once

#include <vector>

#include <libVorlixAudIO/AudioDeviceInfo.h>

namespace Vorlix::AudIO {

// Hears of device changes. Called on the device manager's own thread.
class IAudioDeviceManagerObserver
{
public:
    virtual ~IAudioDeviceManagerObserver() = default;

    // The set of devices changed (one came, went or was renamed); `devices` is the new list.
    virtual void OnAudioDevicesChanged(const std::vector<AudioDeviceInfo>& devices) = 0;
    virtual void OnAudioDeviceConnected(const AudioDeviceInfo& device) = 0;
    virtual void OnAudioDeviceDisconnected(const AudioDeviceInfo& device) = 0;
};

} // namespace Vorlix::AudIO
