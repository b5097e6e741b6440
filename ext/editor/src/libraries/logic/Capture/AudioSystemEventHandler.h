#pragma once

#include "Capture/AudioDeviceListRequest.h"
#include "PubSub/Publisher.h"

#include <libVQtUtil/FunctorExecutionForwarder.h>
#include <libVorlixAudIO/IAudioDeviceManagerObserver.h>

namespace Capture {

// Turns device changes, which arrive on the audio library's thread, into a device-list request on
// the GUI thread, so that the list is published again.
class AudioSystemEventHandler : public Vorlix::AudIO::IAudioDeviceManagerObserver,
                                public PubSub::Publisher<Capture::AudioDeviceListRequest>
{
public:
    // Create on the GUI thread.
    AudioSystemEventHandler();
    ~AudioSystemEventHandler() override;

    void OnAudioDevicesChanged(std::vector<Vorlix::AudIO::AudioDeviceInfo> const& devices) override;
    void OnAudioDeviceConnected(Vorlix::AudIO::AudioDeviceInfo const& device) override;
    void OnAudioDeviceDisconnected(Vorlix::AudIO::AudioDeviceInfo const& device) override;

private:
    Vorlix::Util::FunctorExecutionForwarder m_forwarder;
};

} // namespace Capture
