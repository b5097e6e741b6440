#pragma once

#include <corebase/RefCountable.h>
#include <formatconf/FrameInfo.h>
#include <libSettings/Settings.h>
#include <procbase/IDataVideo.h>

namespace Vorlix::Proc {

// A processing step applied to single frames, configured by a settings record.
class IEffect : public virtual IRefCountable
{
public:
    virtual unsigned GetClassId() const = 0;
    // Throws Vorlix::Proc::FilterException for a record of another class.
    virtual void SetSettings(const Settings& settings) = 0;

protected:
    ~IEffect() override = default;
};

class IEffectVideo : public virtual IEffect
{
public:
    // Applies the effect to the frame in place: `frame` afterwards refers to the result, which may
    // have another size or pixel format. Other holders of the previous frame never see the change.
    virtual void Process(RefPtr<IDataVideo>& frame) = 0;
    // The size a frame of `input` has after the effect.
    virtual Conf::FrameInfo OutputFrameInfo(const Conf::FrameInfo& input) const { return input; }

protected:
    ~IEffectVideo() override = default;
};

} // namespace Vorlix::Proc
