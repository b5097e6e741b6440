#pragma once

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include <libSettings/SettingsClip.h>
#include <libSettings/SettingsEffects.h>

#include "StreamBase.h"
#include "mediahub/IClipStreams.h"

namespace Vorlix::Proc {

class ResizeEffect;

// Shared parts of the single-input filters of the clip chains.
template <class Interface, class Data, class Input>
class ClipFilterBase : public StreamBase<Interface, Data>, public IFilterLink
{
public:
    ClipFilterBase(RefPtr<Input> input, unsigned classId)
        : m_input(std::move(input))
        , m_classId(classId)
    { }

    unsigned GetFilterClassId() const override { return m_classId; }
    RefPtr<IStream> GetInputStream() const override { return m_input; }
    void ReleaseInternalData() override { m_input->ReleaseInternalData(); }
    Core::Property GetStatistic() override { return m_input->GetStatistic(); }
    auto GetFormatCodec() const -> decltype(std::declval<Input>().GetFormatCodec()) override
    {
        return m_input->GetFormatCodec();
    }

protected:
    RefPtr<Input> m_input;
    unsigned m_classId;
};

using ClipVideoFilter = ClipFilterBase<IStreamVideo, IDataVideo, IStreamVideo>;
using ClipAudioFilter = ClipFilterBase<IStreamAudio, IDataAudio, IStreamAudio>;

// The window [start, end) of its input, rebased to 0; what crosses the borders is shortened.
template <class Stream, class Data> class CutFilter final : public ClipFilterBase<Stream, Data, Stream>
{
public:
    CutFilter(RefPtr<Stream> input, long long start, long long end);
    long long GetDuration() const override;
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    RefPtr<Data> Read() override;

private:
    // What of `data` lies between the position and `limit` (input times), rebased; null when
    // nothing does. `end` is set when the input has nothing more for the window.
    RefPtr<Data> window(const RefPtr<Data>& data, long long limit, bool& end);

    long long m_start;
    long long m_end;
    long long m_position = 0;
    long long m_pending = 0; // a seek is due before the next read (0 at first)
    bool m_seekDue = true;
};

using CutVideo = CutFilter<IStreamVideo, IDataVideo>;
using CutAudio = CutFilter<IStreamAudio, IDataAudio>;

class CutController final : public RefCountImpl<ICutController>
{
public:
    explicit CutController(const SettingsFilterCutController& settings)
        : m_settings(settings)
    { }
    RefPtr<IStreamVideo> Apply(const RefPtr<IStreamVideo>& input) const override;
    RefPtr<IStreamAudio> Apply(const RefPtr<IStreamAudio>& input) const override;

private:
    SettingsFilterCutController m_settings;
};

// Plays its input `factor` times as fast: times divided, seeks multiplied. Frames only get new
// times; sound cannot, it is stretched (SpeedAudio).
class SpeedVideo final : public ClipVideoFilter
{
public:
    SpeedVideo(RefPtr<IStreamVideo> input, double factor);
    long long GetDuration() const override;
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override { m_input->DoSeek(); }
    RefPtr<IDataVideo> Read() override;

private:
    long long scaled(long long time) const;
    double m_factor;
};

class TempoGraph;

// Plays its input `factor` times as fast at its own pitch (time stretching by the filter library's
// tempo filter, chained for factors beyond its range).
class SpeedAudio final : public ClipAudioFilter
{
public:
    SpeedAudio(RefPtr<IStreamAudio> input, double factor);
    ~SpeedAudio() override;
    long long GetDuration() const override;
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    void ReleaseInternalData() override;
    RefPtr<IDataAudio> Read() override;

private:
    void restart(long long time);
    // Reads and stretches input until `count` samples wait or the input has ended.
    void produce(std::size_t count);

    static constexpr unsigned blockSamples = 1024;
    double m_factor;
    Conf::SampleInfo m_info;
    std::unique_ptr<TempoGraph> m_graph;
    std::vector<std::deque<double>> m_out; // per channel, stretched samples not handed out yet
    long long m_startTime = 0; // output time of the first stretched sample
    long long m_next = 0; // output samples handed out since then
    long long m_pendingTime = -1;
    bool m_inputEnded = false;
    bool m_flushed = false;
};

// Plays its input backwards: decodes windows of it from the end and hands their pieces out last
// first, stamped at duration - (stamp + length).
template <class Stream, class Data> class ReverseFilter final : public ClipFilterBase<Stream, Data, Stream>
{
public:
    explicit ReverseFilter(RefPtr<Stream> input);
    long long GetDuration() const override { return this->m_input->GetDuration(); }
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override { }
    void ReleaseInternalData() override;
    RefPtr<Data> Read() override;

private:
    // Caches what the input has in [low, boundary) and returns where the next window ends.
    long long fill(long long low);
    // `data` played backwards at its place in the output.
    RefPtr<Data> flipped(const RefPtr<Data>& data);

    static constexpr long long window = 1000000;
    long long m_boundary; // input stamped before it is still to come
    long long m_position = 0;
    std::vector<RefPtr<Data>> m_cache;
};

using ReverseVideo = ReverseFilter<IStreamVideo, IDataVideo>;
using ReverseAudio = ReverseFilter<IStreamAudio, IDataAudio>;

// Gain and peak normalisation (SettingsFilterAudioVolume).
class AudioVolumeFilter final : public ClipAudioFilter
{
public:
    AudioVolumeFilter(RefPtr<IStreamAudio> input, const SettingsFilterAudioVolume& settings);
    long long GetDuration() const override { return m_input->GetDuration(); }
    long long GetPosition() override { return m_input->GetPosition(); }
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override { m_input->DoSeek(); }
    RefPtr<IDataAudio> Read() override;

private:
    double factor();

    SettingsFilterAudioVolume m_settings;
    double m_peak = -1; // scanned on first use
    bool m_sought = false;
};

class EffectsFilterAudio final : public ClipFilterBase<IFilterEffectsAudio, IDataAudio, IStreamAudio>
{
public:
    explicit EffectsFilterAudio(RefPtr<IStreamAudio> input);
    void AddEffect(const RefPtr<IEffectAudio>& effect) override;
    int GetEffectCount() const override;
    RefPtr<IStreamAudio> GetInput() const override { return m_input; }
    long long GetDuration() const override { return m_input->GetDuration(); }
    long long GetPosition() override { return m_input->GetPosition(); }
    void RequestSeek(long long time, const RefPtr<IStream>& context) override { m_input->RequestSeek(time, context); }
    void DoSeek() override { m_input->DoSeek(); }
    RefPtr<IDataAudio> Read() override;

private:
    std::vector<RefPtr<IEffectAudio>> m_effects;
};

// Resizes every frame (SettingsResizer) to premultiplied BGRA.
class ResizeFilterVideo final : public ClipVideoFilter
{
public:
    ResizeFilterVideo(RefPtr<IStreamVideo> input, const SettingsResizer& settings);
    ~ResizeFilterVideo() override;
    long long GetDuration() const override { return m_input->GetDuration(); }
    long long GetPosition() override { return m_input->GetPosition(); }
    void RequestSeek(long long time, const RefPtr<IStream>& context) override { m_input->RequestSeek(time, context); }
    void DoSeek() override { m_input->DoSeek(); }
    RefPtr<IDataVideo> Read() override;
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override;

private:
    RefPtr<ResizeEffect> m_effect;
};

} // namespace Vorlix::Proc
