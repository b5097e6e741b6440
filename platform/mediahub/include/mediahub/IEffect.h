#pragma once

#include <corebase/RefCountable.h>
#include <formatconf/FrameInfo.h>
#include <libSettings/Settings.h>
#include <procbase/IDataAudio.h>
#include <procbase/IDataVideo.h>
#include <procbase/TimeToProgress.h>

namespace Vorlix::Proc {

// A processing step applied to single frames, configured by a settings record.
class IEffect : public virtual IRefCountable
{
public:
    virtual unsigned GetClassId() const = 0;
    // Throws Vorlix::Proc::FilterException for a record of another class.
    virtual void SetSettings(const Settings& settings) = 0;
    // How the effect's progress follows the time of the frames it gets; effects without
    // animation ignore it.
    virtual void SetProgress(const TimeToProgress& progress) { m_progress = progress; }
    const TimeToProgress& GetProgress() const { return m_progress; }

private:
    TimeToProgress m_progress;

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

// A processing step applied to blocks of audio samples.
class IEffectAudio : public virtual IEffect
{
public:
    // Applies the effect to the block in place; `block` afterwards refers to the result.
    virtual void Process(RefPtr<IDataAudio>& block) = 0;

protected:
    ~IEffectAudio() override = default;
};

} // namespace Vorlix::Proc
