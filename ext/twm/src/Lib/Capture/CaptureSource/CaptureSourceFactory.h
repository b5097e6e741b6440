#pragma once

#include <memory>
#include <string>

#include "Capture/CaptureSource/ICaptureSourceFactory.h"

namespace Vorlix::Tarnwell {

// Builds the source chain of every capture input of the desktop: screens and windows grabbed with
// their overlays, paused and queued; web cameras with their preview; audio inputs with click sounds
// and volume, paused and queued. Stateless. Making it registers the device audio reader factory
// unless another factory is registered already.
class CaptureSourceFactory final : public ICaptureSourceFactory
{
public:
    // The registry name of the web camera's preview.
    static const std::string& PREVIEW_ID();

    CaptureSourceFactory();
    ~CaptureSourceFactory() override;

    // Throws std::logic_error for an input that is no picture source (or a screen while screens
    // are not recorded); a source that cannot be set up throws its own exception.
    SP<IBrightloomSource> CreateVideoCaptureSource(const Provider& provider, const Context& context) override;
    SP<IAudioCaptureSource> CreateAudioCaptureSource(const Provider& provider, const Context& context) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Tarnwell
