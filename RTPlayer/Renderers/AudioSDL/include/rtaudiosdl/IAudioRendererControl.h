#pragma once

#include <corebase/RefCountable.h>

namespace Vorlix::Player {

// Volume of an audio output.
class IAudioRendererControl : public virtual IRefCountable
{
public:
    // 0 to 100; values outside are clamped by the output.
    virtual void SetVolume(int volume) = 0;
    virtual int GetVolume() const = 0;

protected:
    ~IAudioRendererControl() override = default;
};

} // namespace Vorlix::Player
