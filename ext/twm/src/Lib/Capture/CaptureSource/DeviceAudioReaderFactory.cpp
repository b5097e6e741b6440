#include "Capture/CaptureSource/DeviceAudioReaderFactory.h"

#include <libVorlixAudIO/AudioDeviceManager.h>
#include <libVorlixAudIO/AudioReader.h>

namespace Vorlix::Tarnwell {

std::shared_ptr<AudIO::AudioReader> DeviceAudioReaderFactory::CreateReader(
    const std::string& uid, int quality, const std::shared_ptr<Time::IChronometer>& chronometer)
{
    AudIO::AudioDeviceManager* manager = AudIO::AudioDeviceManager::Instance();
    const AudIO::AudioDeviceInfo device = manager->FindDeviceByUid(uid);
    if (!device.IsValid())
        return nullptr;
    return manager->CreateReader(device, quality, chronometer);
}

void DeviceAudioReaderFactory::RegisterOnce()
{
    // Lives as long as the process, so it never has to unregister.
    static DeviceAudioReaderFactory* factory = [] {
        auto* made = new DeviceAudioReaderFactory;
        if (!GetInstance())
            made->RegisterSelf(made);
        return made;
    }();
    (void)factory;
}

} // namespace Vorlix::Tarnwell
