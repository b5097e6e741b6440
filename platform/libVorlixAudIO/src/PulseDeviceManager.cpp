#include "PulseDeviceManager.h"

#include <chrono>

#include <timekit/Clock.h>

#include "libVorlixAudIO/AudioDeviceManager.h"
#include "libVorlixAudIO/AudioQuality.h"
#include "PulseBackend.h"
#include "PulseReader.h"

namespace Vorlix::AudIO::Pulse {

namespace {

// How long the first use waits for the server's list of inputs. A local server answers within
// milliseconds and a missing one fails at once; only a stuck server costs the whole time, once.
constexpr std::chrono::milliseconds kFirstListWait {1000};

class DeviceManager final : public AudioDeviceManager
{
public:
    DeviceManager()
        : m_backend(Backend::Open(kFirstListWait, [this](const DeviceChange& change) {
            for (const AudioDeviceInfo& device : change.disconnected)
                NotifyDeviceDisconnected(device);
            for (const AudioDeviceInfo& device : change.connected)
                NotifyDeviceConnected(device);
            NotifyDevicesChanged(change.devices);
        }))
    { }

    ~DeviceManager() override
    {
        // Readers may keep the backend alive; it must not call back into this manager.
        m_backend->setListener(nullptr);
    }

    std::vector<AudioDeviceInfo> GetInputs() const override { return m_backend->inputs(); }

    AudioDeviceInfo FindDeviceByUid(const std::string& uid) const override
    {
        return uid.empty() ? AudioDeviceInfo() : m_backend->find(uid);
    }

    float GetInputMasterVolume(const std::string& uid) const override { return m_backend->volume(uid); }

    void SetInputMasterVolume(const std::string& uid, float volume) override { m_backend->setVolume(uid, volume); }

    float GetInputPeakValue(const std::string& uid) override { return m_backend->peak(uid); }

    std::shared_ptr<AudioReader> CreateReader(
        const AudioDeviceInfo& device, int quality, std::shared_ptr<Time::IChronometer> chronometer) override
    {
        if (!IsValidQuality(quality) || !chronometer || !m_backend->find(device.uid).IsValid())
            return nullptr;
        return std::make_shared<Reader>(m_backend, device.uid, FormatOfQuality(quality), std::move(chronometer));
    }

private:
    std::shared_ptr<Backend> m_backend;
};

} // namespace

std::unique_ptr<AudioDeviceManager> CreateDeviceManager()
{
    return std::make_unique<DeviceManager>();
}

} // namespace Vorlix::AudIO::Pulse
