#pragma once

#include <vector>

#include <formatconf/SampleInfo.h>
#include <libSettings/SettingsFilters.h>

#include "StreamBase.h"

namespace Vorlix::Proc {

// Ends its input at a duration; the last block is shortened to it.
class DurationTrimmerAudio final : public AudioStreamBase
{
public:
    DurationTrimmerAudio(RefPtr<IStreamAudio> input, long long duration);
    long long GetDuration() const override;
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override { m_input->RequestSeek(time, context); }
    void DoSeek() override { m_input->DoSeek(); }
    void ReleaseInternalData() override { m_input->ReleaseInternalData(); }
    RefPtr<IDataAudio> Read() override;
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override { return m_input->GetFormatCodec(); }

private:
    RefPtr<IStreamAudio> m_input;
    long long m_duration;
};

// Hands its input out in planar pieces whose borders lie on multiples of a fixed time: with 5000 us
// at 44.1 kHz the pieces hold 220 or 221 samples.
class AudioRechunker final : public AudioStreamBase
{
public:
    AudioRechunker(RefPtr<IStreamAudio> input, long long pieceDuration);
    long long GetDuration() const override { return m_input->GetDuration(); }
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    void ReleaseInternalData() override;
    RefPtr<IDataAudio> Read() override;
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override;

private:
    void reset();
    // Appends a block's samples to the planar store; false for a block of another description.
    bool append(const IDataAudio& block);
    RefPtr<IDataAudio> take(long long count, long long timeStamp, long long end);

    RefPtr<IStreamAudio> m_input;
    long long m_piece;
    Conf::SampleInfo m_info; // planar twin of the input's description
    std::vector<std::vector<std::uint8_t>> m_store; // per channel, samples not handed out yet
    long long m_firstSample = -1; // absolute index of the first stored sample
    long long m_pendingSeek = -1;
    bool m_inputEnded = false;
};

// Silence of a duration in the generator's description (SettingsAudioGenerator).
class AudioGenerator final : public AudioStreamBase
{
public:
    explicit AudioGenerator(const SettingsAudioGenerator& settings);
    long long GetDuration() const override { return m_settings.duration; }
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    void ReleaseInternalData() override { }
    RefPtr<IDataAudio> Read() override;
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override { return m_codec; }

private:
    SettingsAudioGenerator m_settings;
    Conf::SampleInfo m_info;
    RefPtr<Conf::IFormatCodecAudio> m_codec;
    long long m_totalSamples;
    long long m_sample = 0;
    long long m_pendingSeek = -1;
};

} // namespace Vorlix::Proc
