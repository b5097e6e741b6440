#include "Capture/CaptureSource/AudioHelper.h"

#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>

#include "Capture/CaptureSource/AudioCaptureSourceMixer.h"

namespace Vorlix::Tarnwell {

SP<IAudioCaptureSource> AudioHelper::CreateMixedStream(
    const SP<IAudioCaptureSource>& a, const SP<IAudioCaptureSource>& b)
{
    SP<AudioCaptureSourceMixer> mixer(new AudioCaptureSourceMixer(Core::CoreManager::Instance().GetFilterFactory()));
    mixer->AddSource(a, 100);
    mixer->AddSource(b, 100);
    return mixer;
}

SP<Proc::IStreamAudio> AudioHelper::CreateMixedStream(const SP<Proc::IStreamAudio>& a, const SP<Proc::IStreamAudio>& b)
{
    SP<Proc::IAudioMixer> mixer
        = Core::CoreManager::Instance().GetFilterFactory()->CreateAudioMixer(Proc::ImplNames::DEFAULT);
    mixer->AddInput(a, 100);
    mixer->AddInput(b, 100);
    return mixer;
}

} // namespace Vorlix::Tarnwell
