#include "SmartMapAudio.h"

#include <algorithm>

#include <corebase/Exception.h>

#include "mediahub/ILayerEffect.h"

namespace Vorlix::Proc {

SmartMapAudio::SmartMapAudio() = default;

SmartMapAudio::~SmartMapAudio() = default;

void SmartMapAudio::SetSampleInfo(const Conf::SampleInfo& info)
{
    if (!info.IsValid())
        VORLIX_THROW(InvalidArgumentException, "Incomplete sample description for a smart map");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (info == m_info)
        return;
    setInfo(info);
    for (const auto& entry : m_entries)
        attach(*entry);
}

Conf::SampleInfo SmartMapAudio::GetSampleInfo() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_info;
}

void SmartMapAudio::attach(Entry& entry)
{
    entry.cursor = std::make_unique<Samples::Cursor>(entry.stream, m_info);
}

void SmartMapAudio::seekTo(long long timeUs)
{
    m_position = samplesOf(timeUs);
    restartAll();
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
    long long blockStart = 0;
    long long blockEnd = 0;
    if (!nextBlock(blockStart, blockEnd))
        return nullptr;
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
    std::stable_sort(
        placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return below(*a.entry, *b.entry); });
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
    return emit(mix, blockStart, blockEnd);
}

} // namespace Vorlix::Proc
