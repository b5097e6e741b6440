#pragma once

#include <memory>
#include <vector>

#include "StreamBase.h"
#include "mediahub/ISmartMap.h"

namespace Vorlix::Proc {

// Audio smart map: blocks of at most BLOCK samples in the map's format, cut where an effect starts
// or ends. Each placed stream is converted to planar float of the map's rate and layout; per sample
// the topmost covering layer plays unless an active effect combines the layers.
class SmartMapAudio final : public StreamBase<ISmartMapAudio, IDataAudio>
{
public:
    static constexpr unsigned BLOCK = 1024;

    SmartMapAudio();
    ~SmartMapAudio() override;

    RefPtr<IMappedStreamAudio> AddStream(const RefPtr<IStreamAudio>& stream, long long startUs, int z) override;
    RefPtr<IMappedEffect> AddEffect(const RefPtr<IEffectAudio>& effect, long long startUs, long long endUs) override;
    void SetSampleInfo(const Conf::SampleInfo& info) override;
    Conf::SampleInfo GetSampleInfo() const override;
    void Lock() override;
    void Unlock() override;
    int GetStreamCount() const override;
    int GetEffectCount() const override;

    long long GetDuration() const override;
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    void ReleaseInternalData() override;
    RefPtr<IDataAudio> Read() override;
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override;

    struct Entry;
    struct EffectEntry;
    void setStart(const std::shared_ptr<Entry>& entry, long long start);
    void setZ(const std::shared_ptr<Entry>& entry, int z);
    void remove(const std::shared_ptr<Entry>& entry);
    void removeEffect(const std::shared_ptr<EffectEntry>& entry);

private:
    void sortEntries();
    void convert(Entry& entry) const;
    long long samplesOf(long long us) const;
    long long microsOf(long long samples) const;

    std::vector<std::shared_ptr<Entry>> m_entries; // by start
    std::vector<std::shared_ptr<EffectEntry>> m_effects;
    Conf::SampleInfo m_info;
    long long m_nextOrder = 0;
    long long m_position = 0; // samples
    long long m_pendingSeek;
};

} // namespace Vorlix::Proc
