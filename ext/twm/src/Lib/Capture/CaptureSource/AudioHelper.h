#pragma once

#include "Capture/CaptureSource/ICaptureSource.h"

namespace Vorlix::Tarnwell {

// Two audio inputs as one, each at level 100, through the media core's filters.
class AudioHelper
{
public:
    // A capture source over the platform's audio join filter.
    static SP<IAudioCaptureSource> CreateMixedStream(
        const SP<IAudioCaptureSource>& a, const SP<IAudioCaptureSource>& b);
    // A stream over the platform's audio mixer.
    static SP<Proc::IStreamAudio> CreateMixedStream(const SP<Proc::IStreamAudio>& a, const SP<Proc::IStreamAudio>& b);
};

} // namespace Vorlix::Tarnwell
