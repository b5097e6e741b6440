#pragma once

#include <memory>

#include "Capture/CaptureClock.h"
#include "Capture/CaptureSource/CaptureSourceRegistry.h"
#include "Capture/CaptureSource/ICaptureSource.h"

namespace Vorlix::Tarnwell {

// Builds the source chain of one capture input.
class ICaptureSourceFactory
{
public:
    // What a build needs; the caller keeps it alive for the call, sources copy the clock.
    struct Context
    {
        const CaptureSettings& settings;
        const std::shared_ptr<ICaptureClock>& clock;
        CaptureSourceRegistry& registry;
    };

    virtual ~ICaptureSourceFactory() = default;

    virtual SP<IAudioCaptureSource> CreateAudioCaptureSource(const Provider& provider, const Context& context) = 0;
    virtual SP<IBrightloomSource> CreateVideoCaptureSource(const Provider& provider, const Context& context) = 0;
};

} // namespace Vorlix::Tarnwell
