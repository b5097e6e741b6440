#include "Capture/AudioSystemEventHandler.h"

namespace Capture {

AudioSystemEventHandler::AudioSystemEventHandler()
    : PubSub::Agent("AudioSystemEventHandler")
{ }

AudioSystemEventHandler::~AudioSystemEventHandler() = default;

void AudioSystemEventHandler::OnAudioDevicesChanged(std::vector<Vorlix::AudIO::AudioDeviceInfo> const&)
{
    // Calls still queued when the handler goes are dropped with its forwarder.
    m_forwarder.Forward([this] { publish(Capture::AudioDeviceListRequest()); });
}

void AudioSystemEventHandler::OnAudioDeviceConnected(Vorlix::AudIO::AudioDeviceInfo const&) { }

void AudioSystemEventHandler::OnAudioDeviceDisconnected(Vorlix::AudIO::AudioDeviceInfo const&) { }

} // namespace Capture
