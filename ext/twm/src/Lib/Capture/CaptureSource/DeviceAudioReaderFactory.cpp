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

DeviceAudioReaderFactory::~DeviceAudioReaderFactory()
{
    if (GetInstance() == this)
        UnregisterSelf(this);
}

void DeviceAudioReaderFactory::RegisterOnce()
{
    if (GetInstance())
        return;
    // Lives until exit, when it leaves the slot.
    static DeviceAudioReaderFactory factory;
    factory.RegisterSelf(&factory);
}

} // namespace Vorlix::Tarnwell
