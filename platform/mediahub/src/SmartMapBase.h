#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include <corebase/Exception.h>

#include "SmartMapHandles.h"
#include "StreamBase.h"
#include "mediahub/ISmartMap.h"

namespace Vorlix::Proc {

template <class Map> class MappedStreamHandle;

// What the smart maps of both kinds share: placements kept sorted by start, effects in order of
// placement, the handles that take them off again, and the map's length. `Kind` names the map's
// interfaces, the stream base it reads on (`Kind::Base`) and the reading state of one placement
// (`Kind::State`); the maps differ in how they read.
template <class Kind> class SmartMapBase : public Kind::Base
{
public:
    using Stream = typename Kind::Stream;
    using Mapped = typename Kind::Mapped;
    using Effect = typename Kind::Effect;

    struct Entry : Kind::State
    {
        RefPtr<Stream> stream;
        long long start = 0;
        int z = 0;
        long long order = 0;
    };

    struct EffectEntry
    {
        RefPtr<Effect> effect;
        long long start = 0;
        long long end = 0;
    };

    RefPtr<Mapped> AddStream(const RefPtr<Stream>& stream, long long startUs, int z) override
    {
        if (!stream)
            VORLIX_THROW(InvalidArgumentException, "No stream to place on a smart map");
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        auto entry = std::make_shared<Entry>();
        entry->stream = stream;
        entry->start = startUs;
        entry->z = z;
        entry->order = m_nextOrder++;
        attach(*entry);
        m_entries.push_back(entry);
        sortEntries();
        return new MappedStreamHandle<SmartMapBase>(this, entry);
    }

    RefPtr<IMappedEffect> AddEffect(const RefPtr<Effect>& effect, long long startUs, long long endUs) override
    {
        if (!effect)
            VORLIX_THROW(InvalidArgumentException, "No effect to place on a smart map");
        if (endUs <= startUs)
            VORLIX_THROW(InvalidArgumentException, "An effect of a smart map needs a span");
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        auto entry = std::make_shared<EffectEntry>();
        entry->effect = effect;
        entry->start = startUs;
        entry->end = endUs;
        m_effects.push_back(entry);
        RefPtr<SmartMapBase> self(this);
        return new MappedEffectHandle(self, effect, startUs, endUs, [self, entry] { self->removeEffect(entry); });
    }

    void Lock() override { this->m_mutex.lock(); }
    void Unlock() override { this->m_mutex.unlock(); }

    int GetStreamCount() const override
    {
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        return static_cast<int>(m_entries.size());
    }

    int GetEffectCount() const override
    {
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        return static_cast<int>(m_effects.size());
    }

    long long GetDuration() const override
    {
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        long long duration = 0;
        for (const auto& entry : m_entries)
            duration = std::max(duration, entry->start + lengthOf(*entry));
        return duration;
    }

    void setStart(const std::shared_ptr<Entry>& entry, long long start)
    {
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        entry->start = start;
        restart(*entry);
        sortEntries();
    }

    void setZ(const std::shared_ptr<Entry>& entry, int z)
    {
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        entry->z = z;
    }

    void remove(const std::shared_ptr<Entry>& entry)
    {
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), entry), m_entries.end());
    }

    void removeEffect(const std::shared_ptr<EffectEntry>& entry)
    {
        std::lock_guard<std::recursive_mutex> lock(this->m_mutex);
        m_effects.erase(std::remove(m_effects.begin(), m_effects.end(), entry), m_effects.end());
    }

protected:
    // A new placement gets its reading state.
    virtual void attach(Entry&) { }
    // The placement's next read starts its stream afresh.
    virtual void restart(Entry& entry) = 0;
    // How long the placed stream lasts.
    virtual long long lengthOf(const Entry& entry) const { return entry.stream->GetDuration(); }

    void restartAll()
    {
        for (const auto& entry : m_entries)
            restart(*entry);
    }

    // Stacking order: z value, then order of placement.
    static bool below(const Entry& a, const Entry& b) { return a.z != b.z ? a.z < b.z : a.order < b.order; }

    std::vector<std::shared_ptr<Entry>> m_entries; // by start
    std::vector<std::shared_ptr<EffectEntry>> m_effects; // in order of placement

private:
    void sortEntries()
    {
        std::stable_sort(m_entries.begin(), m_entries.end(),
            [](const std::shared_ptr<Entry>& a, const std::shared_ptr<Entry>& b) { return a->start < b->start; });
    }

    long long m_nextOrder = 0;
};

// A placed stream: releasing the last reference takes it off its map (the handle keeps the map
// alive until then).
template <class Map> class MappedStreamHandle final : public RefCountImpl<typename Map::Mapped>
{
public:
    MappedStreamHandle(RefPtr<Map> map, std::shared_ptr<typename Map::Entry> entry)
        : m_map(std::move(map))
        , m_entry(std::move(entry))
    { }
    ~MappedStreamHandle() override { m_map->remove(m_entry); }

    void SetStartTime(long long startUs) override { m_map->setStart(m_entry, startUs); }
    long long GetStartTime() const override { return m_entry->start; }
    void SetZValue(int z) override { m_map->setZ(m_entry, z); }
    int GetZValue() const override { return m_entry->z; }
    RefPtr<typename Map::Stream> GetStream() const override { return m_entry->stream; }

private:
    RefPtr<Map> m_map;
    std::shared_ptr<typename Map::Entry> m_entry;
};

} // namespace Vorlix::Proc
