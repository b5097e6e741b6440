#pragma once

#include <memory>
#include <vector>

#include <libSettings/SettingsFilters.h>

#include "StreamBase.h"
#include "mediahub/IEffect.h"
#include "mediahub/IClipStreams.h"
#include "mediahub/IFilterEffectsVideo.h"

namespace Vorlix::Proc {

class FrameGraph;

// Passes its input on; filters override what they change.
template <class Interface = IStreamVideo> class VideoFilterBase : public StreamBase<Interface, IDataVideo>
{
public:
    explicit VideoFilterBase(RefPtr<IStreamVideo> input)
        : m_input(std::move(input))
    { }

    long long GetDuration() const override { return m_input->GetDuration(); }
    long long GetPosition() override { return m_input->GetPosition(); }
    void RequestSeek(long long time, const RefPtr<IStream>& context) override { m_input->RequestSeek(time, context); }
    void DoSeek() override { m_input->DoSeek(); }
    void ReleaseInternalData() override { m_input->ReleaseInternalData(); }
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override { return m_input->GetFormatCodec(); }
    Core::Property GetStatistic() override { return m_input->GetStatistic(); }

protected:
    RefPtr<IStreamVideo> m_input;
};

// Deinterlaces frames marked interlaced; progressive material passes untouched.
class DeinterlaceFilter final : public VideoFilterBase<>
{
public:
    DeinterlaceFilter(RefPtr<IStreamVideo> input, const SettingsDeinterlace& settings);
    ~DeinterlaceFilter() override;
    void DoSeek() override;
    void ReleaseInternalData() override;
    RefPtr<IDataVideo> Read() override;

private:
    SettingsDeinterlace m_settings;
    std::unique_ptr<FrameGraph> m_graph;
    bool m_flushed = false;
};

// Ends its input at a duration; the last frame is shortened.
class DurationTrimmerVideo final : public VideoFilterBase<>
{
public:
    DurationTrimmerVideo(RefPtr<IStreamVideo> input, long long duration);
    long long GetDuration() const override;
    long long GetPosition() override;
    RefPtr<IDataVideo> Read() override;

private:
    long long m_duration;
};

// A constant frame rate: frame k lies at k * den / num seconds and shows the input frame that
// covers that time.
class FrameRateFilter final : public VideoFilterBase<>, public IFilterLink
{
public:
    FrameRateFilter(RefPtr<IStreamVideo> input, const SettingsFilterFrameRate& settings);
    unsigned GetFilterClassId() const override { return SettingsFilterFrameRate::CLASS_ID; }
    RefPtr<IStream> GetInputStream() const override { return m_input; }
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    void ReleaseInternalData() override;
    RefPtr<IDataVideo> Read() override;
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override;

private:
    long long slotTime(long long slot) const;

    long long m_num;
    long long m_den;
    long long m_slot = 0;
    long long m_pendingSlot = -1;
    RefPtr<IDataVideo> m_current;
    RefPtr<IDataVideo> m_next;
    bool m_inputEnded = false;
};

// Applies its effects to every frame.
class EffectsFilterVideo final : public VideoFilterBase<IClipEffectsVideo>, public IFilterLink
{
public:
    explicit EffectsFilterVideo(RefPtr<IStreamVideo> input);
    void AddEffect(const Settings& settings) override;
    void AddEffect(const RefPtr<IEffectVideo>& effect) override;
    unsigned GetFilterClassId() const override { return IFilterLink::EFFECTS_VIDEO; }
    RefPtr<IStream> GetInputStream() const override { return m_input; }
    int GetEffectCount() const override;
    RefPtr<IStreamVideo> GetInput() const override { return m_input; }
    RefPtr<IDataVideo> Read() override;
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override;

private:
    std::vector<RefPtr<IEffectVideo>> m_effects;
};

} // namespace Vorlix::Proc
