#include "Capture/CaptureSource/AudioCaptureSourceVolume.h"

#include <libSettings/SettingsClip.h>
#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>

namespace Vorlix::Tarnwell {

AudioCaptureSourceVolume::AudioCaptureSourceVolume(const SP<IAudioCaptureSource>& source, double volume)
    : RefCountImpl<CaptureSourceProxy<IAudioCaptureSource>>(source)
{
    const Proc::SettingsFilterAudioVolume settings(volume, false);
    const SP<Proc::IStreamAudio> input(source.get());
    m_filter = Core::CoreManager::Instance().GetFilterFactory()->CreateFilterAudio(
        input, settings, Proc::ImplNames::DEFAULT);
}

AudioCaptureSourceVolume::~AudioCaptureSourceVolume() = default;

RefPtr<Proc::IDataAudio> AudioCaptureSourceVolume::Read()
{
    return m_filter ? m_filter->Read() : nullptr;
}

} // namespace Vorlix::Tarnwell
