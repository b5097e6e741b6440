#pragma once

#include <memory>
#include <vector>

#include "StreamBase.h"
#include "mediahub/ISmartMap.h"

namespace Vorlix::Proc {

// Video smart map: placements kept sorted by start; a read at t collects, in z order, the frames
// of the placements that cover t, lets the active effects have them and composites what is left.
class SmartMapVideo final : public StreamBase<ISmartMapVideo, IDataVideo>
{
public:
    SmartMapVideo();
    ~SmartMapVideo() override;

    RefPtr<IMappedStreamVideo> AddStream(const RefPtr<IStreamVideo>& stream, long long startUs, int z) override;
    RefPtr<IMappedEffect> AddEffect(const RefPtr<IEffectVideo>& effect, long long startUs, long long endUs) override;
    void SetCanvas(const Conf::FrameInfo& frame, long long frameIntervalUs) override;
    void Lock() override;
    void Unlock() override;
    int GetStreamCount() const override;
    int GetEffectCount() const override;

    long long GetDuration() const override;
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    void ReleaseInternalData() override;
    RefPtr<IDataVideo> Read() override;
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override;

    struct Entry;
    struct EffectEntry;
    void setStart(const std::shared_ptr<Entry>& entry, long long start);
    void setZ(const std::shared_ptr<Entry>& entry, int z);
    void remove(const std::shared_ptr<Entry>& entry);
    void removeEffect(const std::shared_ptr<EffectEntry>& entry);

private:
    void sortEntries();

    std::vector<std::shared_ptr<Entry>> m_entries; // by start
    std::vector<std::shared_ptr<EffectEntry>> m_effects; // in order of placement
    long long m_nextOrder = 0;
    long long m_position = 0;
    long long m_pendingSeek;
    Conf::FrameInfo m_canvas;
    long long m_interval = 40000;
};

} // namespace Vorlix::Proc
