#pragma once

#include <memory>
#include <vector>

#include "CompositionSamples.h"
#include "SampleBlockStream.h"
#include "mediahub/IAudioMixer.h"

namespace Vorlix::Proc {

// Sums planar float blocks of its inputs, weighted value / 100, into the format of its first input.
class AudioMixer final : public SampleBlockStream<IAudioMixer>
{
public:
    AudioMixer();
    ~AudioMixer() override;

    void AddInput(const RefPtr<IStreamAudio>& input, int value) override;
    void RemoveInput(const RefPtr<IStreamAudio>& input) override;
    int GetInputCount() const override;
    void Update() override;

    long long GetDuration() const override;
    void ReleaseInternalData() override;
    RefPtr<IDataAudio> Read() override;

private:
    struct Input
    {
        RefPtr<IStreamAudio> stream;
        int value = 100;
        std::unique_ptr<Samples::Cursor> cursor;
    };
    void seekTo(long long timeUs) override;

    std::vector<Input> m_inputs;
};

} // namespace Vorlix::Proc
