#pragma once

#include <libSettings/Settings.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Proc {

// A video stream that applies a list of effects, in the order they were added, to every frame of
// its input.
class IFilterEffectsVideo : public virtual IStreamVideo
{
public:
    // Throws Vorlix::Proc::FilterException for settings of an effect it cannot make.
    virtual void AddEffect(const Settings& settings) = 0;
    virtual int GetEffectCount() const = 0;
    virtual RefPtr<IStreamVideo> GetInput() const = 0;

protected:
    ~IFilterEffectsVideo() override = default;
};

} // namespace Vorlix::Proc
