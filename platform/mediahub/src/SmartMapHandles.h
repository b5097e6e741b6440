#pragma once

#include <functional>

#include "mediahub/ISmartMap.h"

namespace Vorlix::Proc {

// A placed effect: releasing the last reference runs `release`, which takes it off its map (the
// handle keeps the map alive until then).
class MappedEffectHandle final : public RefCountImpl<IMappedEffect>
{
public:
    MappedEffectHandle(RefPtr<IRefCountable> map, RefPtr<IEffect> effect, long long start, long long end,
        std::function<void()> release)
        : m_map(std::move(map))
        , m_effect(std::move(effect))
        , m_start(start)
        , m_end(end)
        , m_release(std::move(release))
    { }
    ~MappedEffectHandle() override
    {
        if (m_release)
            m_release();
    }

    RefPtr<IEffect> GetEffect() const override { return m_effect; }
    long long GetStartTime() const override { return m_start; }
    long long GetEndTime() const override { return m_end; }

private:
    RefPtr<IRefCountable> m_map;
    RefPtr<IEffect> m_effect;
    long long m_start;
    long long m_end;
    std::function<void()> m_release;
};

// Effect-local time of `time` for a span [start, end): 0 at start, IMappedEffect::LOCAL_SPAN at end.
inline long long effectLocalTime(long long time, long long start, long long end)
{
    const long double span = static_cast<long double>(end - start);
    return static_cast<long long>((time - start) * static_cast<long double>(IMappedEffect::LOCAL_SPAN) / span);
}

} // namespace Vorlix::Proc
