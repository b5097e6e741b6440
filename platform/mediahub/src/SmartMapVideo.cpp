#include "SmartMapVideo.h"

#include <algorithm>

#include "CompositionPixels.h"
#include "FrameAV.h"
#include "PlacementReader.h"
#include "mediahub/ILayerEffect.h"

namespace Vorlix::Proc {

SmartMapVideo::SmartMapVideo() = default;

SmartMapVideo::~SmartMapVideo() = default;

void SmartMapVideo::SetCanvas(const Conf::FrameInfo& frame, long long frameIntervalUs)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_canvas = frame;
    if (frameIntervalUs > 0)
        m_interval = frameIntervalUs;
}

void SmartMapVideo::seekTo(long long timeUs)
{
    m_position = timeUs;
    restartAll();
}

void SmartMapVideo::attach(Entry& entry)
{
    // A smart map placed here reads its own placements ahead, and is read where this one reads.
    const bool nested = dynamic_cast<const ISmartMap*>(entry.stream.get()) != nullptr;
    entry.ahead = !nested;
    entry.reader = std::make_shared<PlacementReader>(entry.stream, entry.ahead);
    entry.length = nested ? -1 : std::max(0LL, entry.stream->GetDuration());
}

void SmartMapVideo::restart(Entry& entry)
{
    entry.needSeek = true;
    if (entry.reading) {
        entry.reader->stop();
        entry.reading = false;
    }
}

void SmartMapVideo::prepare(Entry& entry)
{
    // Once per seek: a placement read since then is under way already.
    if (!entry.needSeek)
        return;
    entry.reader->restart(0);
    entry.reading = true;
    entry.needSeek = false;
    entry.current = nullptr;
    entry.ended = false;
    entry.lastLocal = LLONG_MIN;
}

long long SmartMapVideo::lengthOf(const Entry& entry) const
{
    return entry.length >= 0 ? entry.length : entry.stream->GetDuration();
}

void SmartMapVideo::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const auto& entry : m_entries) {
        entry->reader->release();
        entry->reading = false;
        entry->current = nullptr;
        entry->needSeek = true;
    }
}

RefPtr<IDataVideo> SmartMapVideo::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    DoSeek();
    const long long duration = GetDuration();
    const long long t = m_position;
    if (t >= duration)
        return nullptr;

    struct Layer
    {
        Entry* entry;
        RefPtr<IDataVideo> frame;
    };
    std::vector<Layer> layers;
    long long next = duration;
    for (const auto& entry : m_entries) {
        const long long end = entry->start + lengthOf(*entry);
        if (entry->start > t) {
            // Sorted by start: every later one starts later still. The next to come is sought
            // now, so that its decoder reaches the start while the frames before it are made.
            next = std::min(next, entry->start);
            if (entry->ahead)
                prepare(*entry);
            else
                restart(*entry);
            break;
        }
        if (end <= t) {
            restart(*entry);
            continue;
        }
        next = std::min(next, end);
        const long long local = t - entry->start;
        // Reading goes forward; anything else (a seek, a moved placement) starts the stream afresh.
        if (entry->needSeek || local < entry->lastLocal) {
            entry->reading = true;
            entry->reader->restart(local);
            entry->current = entry->reader->next();
            entry->ended = !entry->current;
            entry->needSeek = false;
        } else if (!entry->current && !entry->ended) {
            entry->current = entry->reader->next();
            entry->ended = !entry->current;
        }
        entry->lastLocal = local;
        while (
            entry->current && entry->current->GetTimeStamp() + std::max(1LL, entry->current->GetDuration()) <= local) {
            entry->current = entry->reader->next();
            entry->ended = !entry->current;
        }
        if (!entry->current)
            continue;
        const long long frameStart = entry->start + entry->current->GetTimeStamp();
        if (frameStart > t) {
            // A gap inside the stream: its next frame starts later.
            next = std::min(next, frameStart);
            continue;
        }
        next = std::min(next, frameStart + std::max(1LL, entry->current->GetDuration()));
        layers.push_back(Layer {entry.get(), entry->current});
    }
    std::stable_sort(
        layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return below(*a.entry, *b.entry); });

    // The effects over t, and where the next change is.
    struct Active
    {
        IEffectVideo* effect;
        long long local;
    };
    std::vector<Active> active;
    for (const auto& effect : m_effects) {
        if (effect->start > t) {
            next = std::min(next, effect->start);
            continue;
        }
        if (effect->end <= t)
            continue;
        next = std::min(next, effect->end);
        const auto* layered = dynamic_cast<const IEffectVideoLayers*>(effect->effect.get());
        if (layered && layered->IsAnimated())
            next = std::min(next, t + m_interval);
        active.push_back(Active {effect->effect.get(), effectLocalTime(t, effect->start, effect->end)});
    }
    if (next <= t)
        next = t + 1;

    // A frame that ends by then is never shown again: the placement lets go of it, so that the
    // stages below may draw on it in place.
    std::vector<RefPtr<IDataVideo>> frames;
    frames.reserve(layers.size());
    for (Layer& layer : layers) {
        Entry& entry = *layer.entry;
        if (entry.start + layer.frame->GetTimeStamp() + std::max(1LL, layer.frame->GetDuration()) <= next)
            entry.current = nullptr;
        frames.push_back(std::move(layer.frame));
    }

    for (const Active& effect : active) {
        if (auto* layered = dynamic_cast<IEffectVideoLayers*>(effect.effect)) {
            layered->ProcessLayers(frames, effect.local);
        } else if (!frames.empty()) {
            RefPtr<IDataVideo> top = FrameView::Create(frames.back());
            top->SetTimeStamp(effect.local);
            effect.effect->Process(top);
            frames.back() = top;
        }
    }

    // Layers are composited at the size of the largest; the canvas size is for empty stretches.
    Conf::FrameInfo info = m_canvas;
    if (!frames.empty()) {
        info = frames.front()->GetFrameInfo();
        for (const auto& frame : frames) {
            info.width = std::max(info.width, frame->GetWidth());
            info.height = std::max(info.height, frame->GetHeight());
        }
    }
    RefPtr<IDataVideo> result;
    if (frames.size() == 1)
        result = frames.front();
    else
        result = Pixels::composite(frames, info);
    result = FrameView::Create(result);
    result->SetTimeStamp(t);
    result->SetDuration(next - t);
    m_position = next;
    countRead();
    return result;
}

RefPtr<const Conf::IFormatCodecVideo> SmartMapVideo::GetFormatCodec() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RefPtr<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    if (m_canvas.width > 0 && m_canvas.height > 0)
        codec->InitByFrameAspect(m_canvas.width, m_canvas.height, m_canvas.aspectX, m_canvas.aspectY);
    codec->SetFrameRate(1000000, m_interval);
    return codec;
}

} // namespace Vorlix::Proc
