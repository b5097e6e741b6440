#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <formatconf/SampleInfo.h>
#include <libSettings/Settings.h>

#include "ClipFilters.h"

namespace Vorlix::Proc {

// Planar doubles in, as many out. What a processor holds back is given out by finish().
class SampleProcessor
{
public:
    virtual ~SampleProcessor() = default;
    // `planes` holds one pointer per channel to `count` samples.
    virtual void push(const std::vector<const double*>& planes, std::size_t count) = 0;
    // The input has ended: what is held back comes out.
    virtual void finish() = 0;
    // Appends what is ready, per channel.
    virtual void pull(std::vector<std::vector<double>>& out) = 0;
};

// Adds to or mixes the processed sound (`wet`, in place) with the input (`dry`) of one channel;
// `first` is the absolute index of the first sample in the clip's own time.
using VoiceMix
    = std::function<void(long long first, int rate, int channel, const double* dry, double* wet, std::size_t count)>;
using ProcessorMaker = std::function<std::unique_ptr<SampleProcessor>(const Conf::SampleInfo&)>;

// Runs its input through a processor and hands out blocks that mirror the input's: same sample
// counts, descriptions and time stamps, so the sound keeps its length and its sync with the
// pictures. Whatever the processor holds back is trimmed at the start and flushed at the end. The
// processor is made anew after a seek and when the input's description changes. After a seek it is
// first fed the `history` microseconds of input before the point it lands on (their output dropped),
// so that a sound that depends on what came before (an echo) plays there as it does when played
// through from the start.
class VoiceFilter final : public ClipAudioFilter
{
public:
    VoiceFilter(
        RefPtr<IStreamAudio> input, unsigned classId, ProcessorMaker make, VoiceMix mix = {}, long long history = 0);
    ~VoiceFilter() override;
    long long GetDuration() const override { return m_input->GetDuration(); }
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    void ReleaseInternalData() override;
    RefPtr<IDataAudio> Read() override;

private:
    void reset();
    // Feeds the history before the point the input was just sought to, then seeks it there again.
    void preroll(long long time, const RefPtr<IStream>& context);
    // Output samples of the history are dropped as they come out.
    void dropHistory();
    // Ends the current processor: its output is made exactly as long as what went in.
    void closeProcessor();
    // Feeds the first `limit` samples of `block` (all of them by default).
    void feed(const IDataAudio& block, std::size_t limit = SIZE_MAX);
    std::size_t ready() const;
    RefPtr<IDataAudio> emit();

    ProcessorMaker m_make;
    VoiceMix m_mix;
    std::unique_ptr<SampleProcessor> m_processor;
    Conf::SampleInfo m_info;
    std::deque<RefPtr<IDataAudio>> m_waiting; // input blocks whose output is not handed out yet
    RefPtr<IDataAudio> m_held; // the first block of a new description, fed once the old ones are out
    std::vector<std::vector<double>> m_out; // per channel, processed samples not handed out yet
    std::vector<std::vector<double>> m_planes; // the block being fed, per channel
    std::size_t m_head = 0; // samples of m_out already handed out
    long long m_pushed = 0; // samples given to the current processor
    long long m_pulled = 0; // samples taken from it
    long long m_history = 0; // microseconds
    long long m_dropping = 0; // output samples of the history still to drop
    long long m_seekTime = 0;
    RefPtr<IStream> m_seekContext;
    bool m_inputEnded = false;
    bool m_seekDue = false;
};

// The voice filter of a record of SettingsAudio.h; the input itself where the record leaves the sound
// as it is (no echoes, no voices, no bands); null for other records.
RefPtr<IStreamAudio> createVoiceFilter(const RefPtr<IStreamAudio>& input, const Settings& settings);

} // namespace Vorlix::Proc
