#include "SmartMapVideo.h"

#include <algorithm>
#include <climits>

#include <corebase/Exception.h>

#include "CompositionPixels.h"
#include "FrameAV.h"
#include "SmartMapHandles.h"
#include "mediahub/ILayerEffect.h"

namespace Vorlix::Proc {

constexpr long long NoTime = LLONG_MIN;

struct SmartMapVideo::Entry
{
    RefPtr<IStreamVideo> stream;
    long long start = 0;
    int z = 0;
    long long order = 0;
    // Reading state: the last frame read (stream time) and whether the stream must be sought first.
    RefPtr<IDataVideo> current;
    bool needSeek = true;
    bool ended = false;
    long long lastLocal = LLONG_MIN;
};

struct SmartMapVideo::EffectEntry
{
    RefPtr<IEffectVideo> effect;
    long long start = 0;
    long long end = 0;
};

namespace {

class MappedStreamVideoHandle final : public RefCountImpl<IMappedStreamVideo>
{
public:
    MappedStreamVideoHandle(RefPtr<SmartMapVideo> map, std::shared_ptr<SmartMapVideo::Entry> entry)
        : m_map(std::move(map))
        , m_entry(std::move(entry))
    { }
    ~MappedStreamVideoHandle() override { m_map->remove(m_entry); }

    void SetStartTime(long long startUs) override { m_map->setStart(m_entry, startUs); }
    long long GetStartTime() const override;
    void SetZValue(int z) override { m_map->setZ(m_entry, z); }
    int GetZValue() const override;
    RefPtr<IStreamVideo> GetStream() const override;

private:
    RefPtr<SmartMapVideo> m_map;
    std::shared_ptr<SmartMapVideo::Entry> m_entry;
};

long long MappedStreamVideoHandle::GetStartTime() const
{
    return m_entry->start;
}

int MappedStreamVideoHandle::GetZValue() const
{
    return m_entry->z;
}

RefPtr<IStreamVideo> MappedStreamVideoHandle::GetStream() const
{
    return m_entry->stream;
}

} // namespace

SmartMapVideo::SmartMapVideo()
    : m_pendingSeek(NoTime)
{ }

SmartMapVideo::~SmartMapVideo() = default;

RefPtr<IMappedStreamVideo> SmartMapVideo::AddStream(const RefPtr<IStreamVideo>& stream, long long startUs, int z)
{
    if (!stream)
        VORLIX_THROW(InvalidArgumentException, "No stream to place on a smart map");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto entry = std::make_shared<Entry>();
    entry->stream = stream;
    entry->start = startUs;
    entry->z = z;
    entry->order = m_nextOrder++;
    m_entries.push_back(entry);
    sortEntries();
    return new MappedStreamVideoHandle(this, entry);
}

RefPtr<IMappedEffect> SmartMapVideo::AddEffect(const RefPtr<IEffectVideo>& effect, long long startUs, long long endUs)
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
    RefPtr<SmartMapVideo> self(this);
    return new MappedEffectHandle(self, effect, startUs, endUs, [self, entry] { self->removeEffect(entry); });
}

void SmartMapVideo::SetCanvas(const Conf::FrameInfo& frame, long long frameIntervalUs)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_canvas = frame;
    if (frameIntervalUs > 0)
        m_interval = frameIntervalUs;
}

void SmartMapVideo::Lock()
{
    m_mutex.lock();
}

void SmartMapVideo::Unlock()
{
    m_mutex.unlock();
}

int SmartMapVideo::GetStreamCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_entries.size());
}

int SmartMapVideo::GetEffectCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_effects.size());
}

void SmartMapVideo::setStart(const std::shared_ptr<Entry>& entry, long long start)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    entry->start = start;
    entry->needSeek = true;
    sortEntries();
}

void SmartMapVideo::setZ(const std::shared_ptr<Entry>& entry, int z)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    entry->z = z;
}

void SmartMapVideo::remove(const std::shared_ptr<Entry>& entry)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), entry), m_entries.end());
}

void SmartMapVideo::removeEffect(const std::shared_ptr<EffectEntry>& entry)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_effects.erase(std::remove(m_effects.begin(), m_effects.end(), entry), m_effects.end());
}

void SmartMapVideo::sortEntries()
{
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [](const std::shared_ptr<Entry>& a, const std::shared_ptr<Entry>& b) { return a->start < b->start; });
}

long long SmartMapVideo::GetDuration() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    long long duration = 0;
    for (const auto& entry : m_entries)
        duration = std::max(duration, entry->start + entry->stream->GetDuration());
    return duration;
}

long long SmartMapVideo::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_pendingSeek != NoTime ? m_pendingSeek : m_position;
}

void SmartMapVideo::RequestSeek(long long time, const RefPtr<IStream>&)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_pendingSeek = time;
}

void SmartMapVideo::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_pendingSeek == NoTime)
        return;
    m_position = std::clamp(m_pendingSeek, 0LL, std::max(0LL, GetDuration()));
    m_pendingSeek = NoTime;
    for (const auto& entry : m_entries)
        entry->needSeek = true;
}

void SmartMapVideo::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const auto& entry : m_entries) {
        entry->stream->ReleaseInternalData();
        entry->current = nullptr;
        entry->needSeek = true;
    }
}

RefPtr<IDataVideo> SmartMapVideo::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_pendingSeek != NoTime)
        DoSeek();
    const long long duration = GetDuration();
    const long long t = m_position;
    if (t >= duration)
        return nullptr;

    struct Layer
    {
        const Entry* entry;
        RefPtr<IDataVideo> frame;
    };
    std::vector<Layer> layers;
    long long next = duration;
    for (const auto& entry : m_entries) {
        const long long end = entry->start + entry->stream->GetDuration();
        if (entry->start > t) {
            // Sorted by start: every later one starts later still.
            next = std::min(next, entry->start);
            entry->needSeek = true;
            break;
        }
        if (end <= t) {
            entry->needSeek = true;
            continue;
        }
        next = std::min(next, end);
        const long long local = t - entry->start;
        // Reading goes forward; anything else (a seek, a moved placement) starts the stream afresh.
        if (entry->needSeek || local < entry->lastLocal) {
            entry->stream->RequestSeek(local, nullptr);
            entry->stream->DoSeek();
            entry->current = entry->stream->Read();
            entry->ended = !entry->current;
            entry->needSeek = false;
        } else if (!entry->current && !entry->ended) {
            entry->current = entry->stream->Read();
            entry->ended = !entry->current;
        }
        entry->lastLocal = local;
        while (
            entry->current && entry->current->GetTimeStamp() + std::max(1LL, entry->current->GetDuration()) <= local) {
            entry->current = entry->stream->Read();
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
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        return a.entry->z != b.entry->z ? a.entry->z < b.entry->z : a.entry->order < b.entry->order;
    });

    std::vector<RefPtr<IDataVideo>> frames;
    frames.reserve(layers.size());
    for (const Layer& layer : layers)
        frames.push_back(layer.frame);

    for (const auto& effect : m_effects) {
        if (effect->start > t) {
            next = std::min(next, effect->start);
            continue;
        }
        if (effect->end <= t)
            continue;
        next = std::min(next, effect->end);
        const long long local = effectLocalTime(t, effect->start, effect->end);
        if (auto* layered = dynamic_cast<IEffectVideoLayers*>(effect->effect.get())) {
            if (layered->IsAnimated())
                next = std::min(next, t + m_interval);
            layered->ProcessLayers(frames, local);
        } else if (!frames.empty()) {
            RefPtr<IDataVideo> top = FrameView::Create(frames.back());
            top->SetTimeStamp(local);
            effect->effect->Process(top);
            frames.back() = top;
        }
    }
    if (next <= t)
        next = t + 1;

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
