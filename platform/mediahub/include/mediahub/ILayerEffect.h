#pragma once

#include <vector>

#include <mediahub/IEffect.h>

namespace Vorlix::Proc {

// A video effect of a smart map that works on the layers present at one time, lowest first. It may
// combine layers, so the list may shrink. `localTime` is the effect-local time (0..1000000 over its
// span); the progress is GetProgress()(localTime).
class IEffectVideoLayers : public virtual IEffectVideo
{
public:
    virtual void ProcessLayers(std::vector<RefPtr<IDataVideo>>& layers, long long localTime) = 0;
    // True when the result changes with time, so the map samples it frame by frame.
    virtual bool IsAnimated() const = 0;
    // Alone on a frame a layer effect leaves it as it is.
    void Process(RefPtr<IDataVideo>&) override { }

protected:
    ~IEffectVideoLayers() override = default;
};

// An audio effect of a smart map over the layers of one block (planar float samples of the map's
// rate and layout, lowest first). `localStart` and `localEnd` are the effect-local times of the
// block's first sample and of the sample after its last.
class IEffectAudioLayers : public virtual IEffectAudio
{
public:
    struct Layer
    {
        std::vector<std::vector<float>> planes; // one per channel, each the block's length
        long long coveredFrom = 0; // samples of the block the layer has, [from, to)
        long long coveredTo = 0;
    };

    virtual void ProcessLayers(std::vector<Layer>& layers, long long localStart, long long localEnd) = 0;
    void Process(RefPtr<IDataAudio>&) override { }

protected:
    ~IEffectAudioLayers() override = default;
};

} // namespace Vorlix::Proc
