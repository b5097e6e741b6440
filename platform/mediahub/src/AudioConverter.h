#pragma once

#include <mutex>

#include "mediahub/IFilterAudioConverter.h"

#include <procbase/StreamImpl.h>

struct SwrContext;

namespace Vorlix::Proc {

// Sample conversion over the resampling library. Output time stamps continue from the first input
// block after construction or a seek, advancing by the duration of the samples delivered.
class AudioConverter final : public AudioFilterImpl<IFilterAudioConverter>
{
public:
    explicit AudioConverter(RefPtr<IStreamAudio> input);
    ~AudioConverter() override;

    void SetOutputFormat(const Conf::SampleInfo& format) override;
    Conf::SampleInfo GetOutputFormat() const override;

    void Initialize(const Core::Property& settings) override;
    Core::Property GetSettings() const override;
    long long GetPosition() override;
    void DoSeek() override;
    void ReleaseInternalData() override;
    RefPtr<IDataAudio> Read() override;
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override;

private:
    void resetConversion();
    bool ensureContext(const Conf::SampleInfo& inputFormat);
    RefPtr<IDataAudio> convert(const IDataAudio* block);
    RefPtr<IDataAudio> stamp(RefPtr<IDataAudio> block);

    mutable std::recursive_mutex m_mutex;
    Conf::SampleInfo m_output;
    Core::Property m_settings;
    SwrContext* m_context = nullptr;
    Conf::SampleInfo m_contextInput;
    long long m_nextTime;
    // Converted blocks are stamped from the samples handed out since the first one after a seek, so
    // that the rounding of each block's duration does not add up into a drift.
    long long m_originTime = 0;
    long long m_stamped = 0;
    bool m_drained = false;
};

} // namespace Vorlix::Proc
