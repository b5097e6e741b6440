#include "SmartMapAudio.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <corebase/Exception.h>
#include <procbase/ImplNames.h>

#include "CompositionSamples.h"
#include "SmartMapHandles.h"
#include "mediahub/ILayerEffect.h"

namespace Vorlix::Proc {

namespace {
constexpr long long NoTime = LLONG_MIN;
}

struct SmartMapAudio::Entry
{
    RefPtr<IStreamAudio> stream;
    std::unique_ptr<Samples::Cursor> cursor;
    long long start = 0;
    int z = 0;
    long long order = 0;
};

struct SmartMapAudio::EffectEntry
{
    RefPtr<IEffectAudio> effect;
    long long start = 0;
    long long end = 0;
};

namespace {

class MappedStreamAudioHandle final : public RefCountImpl<IMappedStreamAudio>
{
public:
    MappedStreamAudioHandle(RefPtr<SmartMapAudio> map, std::shared_ptr<SmartMapAudio::Entry> entry)
        : m_map(std::move(map))
        , m_entry(std::move(entry))
    { }
    ~MappedStreamAudioHandle() override { m_map->remove(m_entry); }

    void SetStartTime(long long startUs) override { m_map->setStart(m_entry, startUs); }
    long long GetStartTime() const override;
    void SetZValue(int z) override { m_map->setZ(m_entry, z); }
    int GetZValue() const override;
    RefPtr<IStreamAudio> GetStream() const override;

private:
    RefPtr<SmartMapAudio> m_map;
    std::shared_ptr<SmartMapAudio::Entry> m_entry;
};

long long MappedStreamAudioHandle::GetStartTime() const
{
    return m_entry->start;
}

int MappedStreamAudioHandle::GetZValue() const
{
    return m_entry->z;
}

RefPtr<IStreamAudio> MappedStreamAudioHandle::GetStream() const
{
    return m_entry->stream;
}

} // namespace

SmartMapAudio::SmartMapAudio()
    : m_info(Conf::SampleFormatS16, 44100, Conf::ChannelLayoutStereo)
    , m_pendingSeek(NoTime)
{ }

SmartMapAudio::~SmartMapAudio() = default;

RefPtr<IMappedStreamAudio> SmartMapAudio::AddStream(const RefPtr<IStreamAudio>& stream, long long startUs, int z)
{
    if (!stream)
        VORLIX_THROW(InvalidArgumentException, "No stream to place on a smart map");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto entry = std::make_shared<Entry>();
    entry->stream = stream;
    entry->start = startUs;
    entry->z = z;
    entry->order = m_nextOrder++;
    convert(*entry);
    m_entries.push_back(entry);
    sortEntries();
    return new MappedStreamAudioHandle(this, entry);
}

RefPtr<IMappedEffect> SmartMapAudio::AddEffect(const RefPtr<IEffectAudio>& effect, long long startUs, long long endUs)
{
    if (!effect)
        VORLIX_THROW(InvalidArgumentException, "No effect to place on a smart map");
    if (endUs <= startUs)
        VORLIX_THROW(InvalidArgumentException, "An effect of a smart map needs a span");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto entry = std::make_shared<EffectEntry>();
    entry->effect = effect;
    entry->start = startUs;
    entry->end = endUs;
    m_effects.push_back(entry);
    RefPtr<SmartMapAudio> self(this);
    return new MappedEffectHandle(self, effect, startUs, endUs, [self, entry] { self->removeEffect(entry); });
}

void SmartMapAudio::SetSampleInfo(const Conf::SampleInfo& info)
{
    if (!info.IsValid())
        VORLIX_THROW(InvalidArgumentException, "Incomplete sample description for a smart map");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (info == m_info)
        return;
    const long long positionUs = microsOf(m_position);
    m_info = info;
    m_position = samplesOf(positionUs);
    for (const auto& entry : m_entries)
        convert(*entry);
}

Conf::SampleInfo SmartMapAudio::GetSampleInfo() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_info;
}

void SmartMapAudio::convert(Entry& entry) const
{
    entry.cursor = std::make_unique<Samples::Cursor>(entry.stream, m_info);
}

void SmartMapAudio::Lock()
{
    m_mutex.lock();
}

void SmartMapAudio::Unlock()
{
    m_mutex.unlock();
}

int SmartMapAudio::GetStreamCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_entries.size());
}

int SmartMapAudio::GetEffectCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_effects.size());
}

void SmartMapAudio::setStart(const std::shared_ptr<Entry>& entry, long long start)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    entry->start = start;
    entry->cursor->invalidate();
    sortEntries();
}

void SmartMapAudio::setZ(const std::shared_ptr<Entry>& entry, int z)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    entry->z = z;
}

void SmartMapAudio::remove(const std::shared_ptr<Entry>& entry)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), entry), m_entries.end());
}

void SmartMapAudio::removeEffect(const std::shared_ptr<EffectEntry>& entry)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_effects.erase(std::remove(m_effects.begin(), m_effects.end(), entry), m_effects.end());
}

void SmartMapAudio::sortEntries()
{
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [](const std::shared_ptr<Entry>& a, const std::shared_ptr<Entry>& b) { return a->start < b->start; });
}

long long SmartMapAudio::samplesOf(long long us) const
{
    return static_cast<long long>(std::llround(static_cast<long double>(us) * m_info.GetFrequency() / 1000000.0L));
}

long long SmartMapAudio::microsOf(long long samples) const
{
    return static_cast<long long>(std::llround(static_cast<long double>(samples) * 1000000.0L / m_info.GetFrequency()));
}

long long SmartMapAudio::GetDuration() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    long long duration = 0;
    for (const auto& entry : m_entries)
        duration = std::max(duration, entry->start + entry->stream->GetDuration());
    return duration;
}

long long SmartMapAudio::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_pendingSeek != NoTime ? m_pendingSeek : microsOf(m_position);
}

void SmartMapAudio::RequestSeek(long long time, const RefPtr<IStream>&)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_pendingSeek = time;
}

void SmartMapAudio::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_pendingSeek == NoTime)
        return;
    m_position = samplesOf(std::clamp(m_pendingSeek, 0LL, std::max(0LL, GetDuration())));
    m_pendingSeek = NoTime;
    for (const auto& entry : m_entries)
        entry->cursor->invalidate();
}

void SmartMapAudio::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const auto& entry : m_entries)
        entry->cursor->releaseInternalData();
}

RefPtr<IDataAudio> SmartMapAudio::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_pendingSeek != NoTime)
        DoSeek();
    const long long total = samplesOf(GetDuration());
    if (m_position >= total)
        return nullptr;
    const long long blockStart = m_position;
    long long blockEnd = std::min(total, blockStart + static_cast<long long>(BLOCK));
    // A block never straddles the start or end of an effect.
    for (const auto& effect : m_effects) {
        for (long long edge : {samplesOf(effect->start), samplesOf(effect->end)}) {
            if (edge > blockStart && edge < blockEnd)
                blockEnd = edge;
        }
    }
    const unsigned count = static_cast<unsigned>(blockEnd - blockStart);
    const int channels = m_info.GetChannels();

    struct Placed
    {
        const Entry* entry;
        IEffectAudioLayers::Layer layer;
    };
    std::vector<Placed> placed;
    for (const auto& entry : m_entries) {
        const long long entryStart = samplesOf(entry->start);
        const long long entryEnd = samplesOf(entry->start + entry->stream->GetDuration());
        if (entryStart >= blockEnd)
            break;
        if (entryEnd <= blockStart) {
            entry->cursor->invalidate();
            continue;
        }
        const long long from = std::max(blockStart, entryStart);
        const long long to = std::min(blockEnd, entryEnd);
        Samples::Planes samples = entry->cursor->fetch(from - entryStart, to - entryStart);
        Placed item {entry.get(), {Samples::silence(channels, count), from - blockStart, to - blockStart}};
        for (int c = 0; c < channels; ++c)
            std::copy(samples[static_cast<std::size_t>(c)].begin(), samples[static_cast<std::size_t>(c)].end(),
                item.layer.planes[static_cast<std::size_t>(c)].begin() + (from - blockStart));
        placed.push_back(std::move(item));
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.entry->z != b.entry->z ? a.entry->z < b.entry->z : a.entry->order < b.entry->order;
    });
    std::vector<IEffectAudioLayers::Layer> layers;
    layers.reserve(placed.size());
    for (auto& item : placed)
        layers.push_back(std::move(item.layer));

    const long long startUs = microsOf(blockStart);
    const long long endUs = microsOf(blockEnd);
    for (const auto& effect : m_effects) {
        if (effect->end <= startUs || effect->start >= endUs)
            continue;
        if (auto* layered = dynamic_cast<IEffectAudioLayers*>(effect->effect.get()))
            layered->ProcessLayers(layers, effectLocalTime(startUs, effect->start, effect->end),
                effectLocalTime(endUs, effect->start, effect->end));
    }

    // Per sample the topmost layer that has it plays.
    Samples::Planes mix = Samples::silence(channels, count);
    for (const auto& layer : layers) {
        for (int c = 0; c < channels && c < static_cast<int>(layer.planes.size()); ++c) {
            const auto& plane = layer.planes[static_cast<std::size_t>(c)];
            std::copy(plane.begin() + layer.coveredFrom, plane.begin() + layer.coveredTo,
                mix[static_cast<std::size_t>(c)].begin() + layer.coveredFrom);
        }
    }
    RefPtr<IDataAudio> block = Samples::fromPlanes(mix, count, m_info);
    block->SetTimeStamp(startUs);
    block->SetDuration(endUs - startUs);
    m_position = blockEnd;
    countRead();
    return block;
}

RefPtr<const Conf::IFormatCodecAudio> SmartMapAudio::GetFormatCodec() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RefPtr<Conf::IFormatCodecAudio> codec = Conf::IFormatCodecAudio::Create();
    codec->SetSampleInfo(m_info);
    return codec;
}

} // namespace Vorlix::Proc
