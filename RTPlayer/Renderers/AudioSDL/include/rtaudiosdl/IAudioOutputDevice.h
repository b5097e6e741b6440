#pragma once

#include <corebase/RefCountable.h>
#include <rtaudiosdl/IAudioRendererControl.h>
#include <rtengine/IAudioRenderer.h>

namespace Vorlix::Player {

// An audio output: the renderer the engine plays through and its volume control (one object).
class IAudioOutputDevice : public virtual IRefCountable
{
public:
    virtual RefPtr<IAudioRendererControl> GetControl() = 0;
    virtual RefPtr<IAudioRenderer> GetRenderer() = 0;

protected:
    ~IAudioOutputDevice() override = default;
};

} // namespace Vorlix::Player
