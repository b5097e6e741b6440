#include "libVorlixAudIO/AudioDeviceManager.h"

#include <algorithm>
#include <utility>

#include "libVorlixAudIO/IAudioDeviceManagerObserver.h"
#include "PulseDeviceManager.h"

namespace Vorlix::AudIO {

namespace {

std::mutex& instanceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<AudioDeviceManager>& instanceSlot()
{
    static std::unique_ptr<AudioDeviceManager> slot;
    return slot;
}

} // namespace

AudioDeviceManager* AudioDeviceManager::Instance()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    std::unique_ptr<AudioDeviceManager>& slot = instanceSlot();
    if (!slot)
        slot = Pulse::CreateDeviceManager();
    return slot.get();
}

void AudioDeviceManager::Uninitialize()
{
    Install(nullptr);
}

void AudioDeviceManager::Install(std::unique_ptr<AudioDeviceManager> manager)
{
    std::unique_ptr<AudioDeviceManager> previous;
    {
        std::lock_guard<std::mutex> lock(instanceMutex());
        previous = std::exchange(instanceSlot(), std::move(manager));
    }
    // Destroyed outside the lock: its threads may still ask for the instance while they wind down.
    previous.reset();
}

AudioDeviceManager::~AudioDeviceManager() = default;

AudioDeviceInfo AudioDeviceManager::FindDeviceByUid(const std::string& uid) const
{
    if (uid.empty())
        return {};
    for (const AudioDeviceInfo& device : GetInputs()) {
        if (device.uid == uid)
            return device;
    }
    return {};
}

void AudioDeviceManager::RegisterObserver(IAudioDeviceManagerObserver* observer)
{
    if (!observer)
        return;
    std::lock_guard<std::mutex> lock(m_observersMutex);
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void AudioDeviceManager::UnregisterObserver(IAudioDeviceManagerObserver* observer)
{
    std::lock_guard<std::mutex> lock(m_observersMutex);
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

template <class Call> void AudioDeviceManager::notify(Call call)
{
    // Held during the calls, so that an observer that unregisters is never called afterwards.
    std::lock_guard<std::mutex> lock(m_observersMutex);
    for (IAudioDeviceManagerObserver* observer : m_observers)
        call(*observer);
}

void AudioDeviceManager::NotifyDevicesChanged(const std::vector<AudioDeviceInfo>& devices)
{
    notify([&](IAudioDeviceManagerObserver& observer) { observer.OnAudioDevicesChanged(devices); });
}

void AudioDeviceManager::NotifyDeviceConnected(const AudioDeviceInfo& device)
{
    notify([&](IAudioDeviceManagerObserver& observer) { observer.OnAudioDeviceConnected(device); });
}

void AudioDeviceManager::NotifyDeviceDisconnected(const AudioDeviceInfo& device)
{
    notify([&](IAudioDeviceManagerObserver& observer) { observer.OnAudioDeviceDisconnected(device); });
}

} // namespace Vorlix::AudIO
