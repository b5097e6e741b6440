#pragma once

#include "Capture/Details/AudioViewBase.h"

namespace Capture {

// A view of voice-over recordings that also hears when one starts, stops or fails.
class AudioView : public Details::AudioViewBase
{
public:
    AudioView() = default;
    ~AudioView() override = default;

protected:
    void audioChanged(Capture::Audio const* object, Capture::Audio const* before, Capture::Audio const* after) override;

    virtual void captureStarted() { }
    virtual void captureStopped() { }
    virtual void captureErrored() { }
};

} // namespace Capture
