#pragma once

#include "Capture/CaptureSource/CaptureSourceProxy.h"

namespace Vorlix::Tarnwell {

// Scales one audio source by a factor (1.0 unchanged) through the platform's volume filter; loud
// results saturate.
class AudioCaptureSourceVolume final : public RefCountImpl<CaptureSourceProxy<IAudioCaptureSource>>
{
public:
    AudioCaptureSourceVolume(const SP<IAudioCaptureSource>& source, double volume);

    RefPtr<Proc::IDataAudio> Read() override;

private:
    ~AudioCaptureSourceVolume() override;

    SP<Proc::IStreamAudio> m_filter;
};

} // namespace Vorlix::Tarnwell
