#include "Capture/CaptureSource/CaptureSourceFactory.h"

#include <cmath>
#include <limits>

#include <corebase/LogicError.h>

#include "Capture/CaptureSource/AudioCaptureSource.h"
#include "Capture/CaptureSource/AudioCaptureSourceVolume.h"
#include "Capture/CaptureSource/AudioCaptureSourceWithEffects.h"
#include "Capture/CaptureSource/CaptureSourceCutter.h"
#include "Capture/CaptureSource/CaptureSourceDurationCorrector.h"
#include "Capture/CaptureSource/CaptureSourcePreview.h"
#include "Capture/CaptureSource/CaptureSourceQueue.h"
#include "Capture/CaptureSource/DeviceAudioReaderFactory.h"
#include "Capture/CaptureSource/VideoCameraCaptureSource.h"
#include "Capture/CaptureSource/VideoCaptureSourceWithCursor.h"
#include "Capture/CaptureSource/X11TarnwellSource.h"

namespace Vorlix::Tarnwell {

namespace {

// About a second of frames; at least one, so that a rate below 1 (or NaN) still queues.
int videoCapacity(double frameRate)
{
    if (!(frameRate >= 1.0))
        return 1;
    return frameRate >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(frameRate);
}

} // namespace

class CaptureSourceFactory::Impl
{
public:
    SP<IBrightloomSource> CreateTarnwellSource(const Provider&, const Context& context) const
    {
        SP<IBrightloomSource> source(new X11TarnwellSource(context.clock));
        source = SP<IBrightloomSource>(new VideoCaptureSourceWithCursor(source, context.clock));
        source = SP<IBrightloomSource>(new CaptureSourceDurationCorrector<IBrightloomSource>(source));
        source = SP<IBrightloomSource>(new CaptureSourceCutter<IBrightloomSource>(source, context.clock));
        source = SP<IBrightloomSource>(
            new CaptureSourceQueue<IBrightloomSource>(source, videoCapacity(context.settings.video.frameRate)));
        return SP<IBrightloomSource>(new CaptureSourceDurationCorrector<IBrightloomSource>(source));
    }

    SP<IBrightloomSource> CreateWindowCaptureSource(const Provider& provider, const Context& context) const
    {
        return CreateTarnwellSource(provider, context);
    }

    SP<IBrightloomSource> CreateWebCameraVideoCaptureSource(const Context& context) const
    {
        SP<IBrightloomSource> source(new VideoCameraCaptureSource(context.clock));
        SP<CaptureSourcePreview<IBrightloomSource>> preview(new CaptureSourcePreview<IBrightloomSource>(source, PREVIEW_ID()));
        context.registry.AddSource(PREVIEW_ID(), preview);
        source = SP<IBrightloomSource>(new CaptureSourceCutter<IBrightloomSource>(preview, context.clock));
        return SP<IBrightloomSource>(new CaptureSourceDurationCorrector<IBrightloomSource>(source));
    }
};

const std::string& CaptureSourceFactory::PREVIEW_ID()
{
    static const std::string id = "WEBCAMERA";
    return id;
}

CaptureSourceFactory::CaptureSourceFactory()
    : d(std::make_unique<Impl>())
{
    DeviceAudioReaderFactory::RegisterOnce();
}

CaptureSourceFactory::~CaptureSourceFactory() = default;

SP<IBrightloomSource> CaptureSourceFactory::CreateVideoCaptureSource(const Provider& provider, const Context& context)
{
    SP<IBrightloomSource> source;
    switch (provider.type) {
    case DeviceType::WebCamera:
        source = d->CreateWebCameraVideoCaptureSource(context);
        break;
    case DeviceType::Window:
        source = d->CreateWindowCaptureSource(provider, context);
        break;
    case DeviceType::Screen:
        if (context.settings.video.gameCaptureMode != 0)
            source = d->CreateTarnwellSource(provider, context);
        break;
    default:
        break;
    }
    if (!source)
        VORLIX_THROW_LOGIC("CreateVideoCaptureSource failed, source == nullptr");
    source->SetSettings(context.settings, provider);
    return source;
}

SP<IAudioCaptureSource> CaptureSourceFactory::CreateAudioCaptureSource(const Provider& provider, const Context& context)
{
    SP<IAudioCaptureSource> source(new AudioCaptureSource(context.clock));
    if (context.settings.effects.useClickSounds)
        source = SP<IAudioCaptureSource>(new AudioCaptureSourceWithEffects(source, context.clock));
    if (std::fabs(provider.audioVolume - 1.0) > std::numeric_limits<double>::epsilon())
        source = SP<IAudioCaptureSource>(new AudioCaptureSourceVolume(source, provider.audioVolume));
    source = SP<IAudioCaptureSource>(new CaptureSourceCutter<IAudioCaptureSource>(source, context.clock));
    source = SP<IAudioCaptureSource>(new CaptureSourceQueue<IAudioCaptureSource>(source, 2147483647));
    source->SetSettings(context.settings, provider);
    return source;
}

} // namespace Vorlix::Tarnwell
