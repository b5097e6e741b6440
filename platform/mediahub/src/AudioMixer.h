#pragma once

#include <memory>
#include <vector>

#include "CompositionSamples.h"
#include "StreamBase.h"
#include "mediahub/IAudioMixer.h"

namespace Vorlix::Proc {

// Sums planar float blocks of its inputs, weighted value / 100, into the format of its first input.
class AudioMixer final : public StreamBase<IAudioMixer, IDataAudio>
{
public:
    static constexpr unsigned BLOCK = 1024;

    AudioMixer();
    ~AudioMixer() override;

    void AddInput(const RefPtr<IStreamAudio>& input, int value) override;
    void RemoveInput(const RefPtr<IStreamAudio>& input) override;
    int GetInputCount() const override;
    void Update() override;

    long long GetDuration() const override;
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    void ReleaseInternalData() override;
    RefPtr<IDataAudio> Read() override;
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override;

private:
    struct Input
    {
        RefPtr<IStreamAudio> stream;
        int value = 100;
        std::unique_ptr<Samples::Cursor> cursor;
    };
    long long samplesOf(long long us) const;
    long long microsOf(long long samples) const;

    std::vector<Input> m_inputs;
    Conf::SampleInfo m_info;
    long long m_position = 0; // samples
    long long m_pendingSeek;
};

} // namespace Vorlix::Proc
