#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <libVorlixAudIO/AudioDeviceInfo.h>

namespace Vorlix::Time {
class IChronometer;
}

namespace Vorlix::AudIO {

class AudioReader;
class IAudioDeviceManagerObserver;

// The audio inputs of the system, their volumes and levels, and readers that record them. One per
// process, on the system's sound server. Every query answers from what the manager already knows, so
// none waits for the server; without a reachable server there are no inputs.
class AudioDeviceManager
{
public:
    // The process's manager, made on first use.
    static AudioDeviceManager* Instance();
    // Destroys the manager; its observers hear nothing more. Readers it made keep working.
    static void Uninitialize();
    // Makes `manager` the process's manager, destroying the previous one (tests put fakes in this way).
    // Null goes back to the system's manager on next use.
    static void Install(std::unique_ptr<AudioDeviceManager> manager);

    AudioDeviceManager(const AudioDeviceManager&) = delete;
    AudioDeviceManager& operator=(const AudioDeviceManager&) = delete;
    virtual ~AudioDeviceManager();

    // All inputs, monitors of outputs included (their info IsGrabber()).
    virtual std::vector<AudioDeviceInfo> GetInputs() const = 0;
    // The input with this uid; an invalid info (empty uid) when there is none.
    virtual AudioDeviceInfo FindDeviceByUid(const std::string& uid) const;

    // The input's own volume, 1 for 100 %; 0 for an unknown input.
    virtual float GetInputMasterVolume(const std::string& uid) const = 0;
    // Negative volumes count as 0.
    virtual void SetInputMasterVolume(const std::string& uid, float volume) = 0;
    // The input's recent peak level, 0 to 1 for sound within range. Metering begins with the first
    // question, so that first answer is 0.
    virtual float GetInputPeakValue(const std::string& uid) = 0;

    // A reader of the input in the format of `quality` (AudioQuality) whose blocks carry times of the
    // chronometer; null for an unknown input, a quality outside 0 to 9 or no chronometer.
    virtual std::shared_ptr<AudioReader> CreateReader(
        const AudioDeviceInfo& device, int quality, std::shared_ptr<Time::IChronometer> chronometer) = 0;

    // Observers are not owned. Unregistering waits for a call in progress to return.
    void RegisterObserver(IAudioDeviceManagerObserver* observer);
    void UnregisterObserver(IAudioDeviceManagerObserver* observer);

protected:
    AudioDeviceManager() = default;

    void NotifyDevicesChanged(const std::vector<AudioDeviceInfo>& devices);
    void NotifyDeviceConnected(const AudioDeviceInfo& device);
    void NotifyDeviceDisconnected(const AudioDeviceInfo& device);

private:
    template <class Call> void notify(Call call);

    std::mutex m_observersMutex;
    std::vector<IAudioDeviceManagerObserver*> m_observers;
};

} // namespace Vorlix::AudIO
