#pragma once

#include <mutex>
#include <vector>

#include "audiofilters/IFilterAudioBlock.h"

#include <procbase/StreamImpl.h>

namespace Vorlix::Proc {

class AudioBlockFilter final : public AudioFilterImpl<IFilterAudioBlock>
{
public:
    explicit AudioBlockFilter(RefPtr<IStreamAudio> input);

    void SetBlockDuration(long long durationUs) override;
    long long GetBlockDuration() const override;

    void Initialize(const Core::Property& settings) override;
    Core::Property GetSettings() const override;
    long long GetPosition() override;
    void DoSeek() override;
    RefPtr<IDataAudio> Read() override;

private:
    void reset();
    // Sample frames from the grid's start to the start of block `index`.
    long long gridSamples(long long index) const;
    void append(const IDataAudio& block);
    RefPtr<IDataAudio> take(long long samples);

    mutable std::recursive_mutex m_mutex;
    long long m_blockDuration = 0;

    Conf::SampleInfo m_format;
    std::vector<std::vector<std::uint8_t>> m_pending; // per plane, from m_offset on
    std::size_t m_offset = 0; // bytes already taken from each plane
    long long m_pendingSamples = 0;
    RefPtr<IDataAudio> m_held; // a block of another format, kept until the pending samples are out
    bool m_inputEnded = false;
    long long m_blockIndex = 0;
    long long m_startTime = 0;
    bool m_started = false;
    long long m_emittedSamples = 0;
};

} // namespace Vorlix::Proc
