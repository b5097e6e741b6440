#pragma once

#include <libSettings/Settings.h>
#include <mediahub/IEffect.h>
#include <mediahub/IFilterEffectsVideo.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Proc {

// A filter of a processing chain as it describes itself: what configures it and what it reads.
class IFilterLink
{
public:
    // Class ids of the effects filters, which have no settings record of their own.
    static constexpr unsigned EFFECTS_VIDEO = 0x0381;
    static constexpr unsigned EFFECTS_AUDIO = 0x0382;

    // The class id of the settings record the filter was made from.
    virtual unsigned GetFilterClassId() const = 0;
    virtual RefPtr<IStream> GetInputStream() const = 0;

protected:
    ~IFilterLink() = default;
};

// A video effects filter that also takes effects made and configured by the caller.
class IClipEffectsVideo : public virtual IFilterEffectsVideo
{
public:
    using IFilterEffectsVideo::AddEffect;
    // Throws Vorlix::InvalidArgumentException for a null effect.
    virtual void AddEffect(const RefPtr<IEffectVideo>& effect) = 0;

protected:
    ~IClipEffectsVideo() override = default;
};

// An audio stream that applies its effects, in the order they were added, to every block.
class IFilterEffectsAudio : public virtual IStreamAudio
{
public:
    // Throws Vorlix::InvalidArgumentException for a null effect.
    virtual void AddEffect(const RefPtr<IEffectAudio>& effect) = 0;
    virtual int GetEffectCount() const = 0;
    virtual RefPtr<IStreamAudio> GetInput() const = 0;

protected:
    ~IFilterEffectsAudio() override = default;
};

// Shows a window of a stream, rebased to start at 0 (SettingsFilterCutController).
class ICutController : public virtual IRefCountable
{
public:
    // A new stream over `input`; null for a null input.
    virtual RefPtr<IStreamVideo> Apply(const RefPtr<IStreamVideo>& input) const = 0;
    virtual RefPtr<IStreamAudio> Apply(const RefPtr<IStreamAudio>& input) const = 0;

protected:
    ~ICutController() override = default;
};

} // namespace Vorlix::Proc
