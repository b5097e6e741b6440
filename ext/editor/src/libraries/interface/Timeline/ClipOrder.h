#pragma once

namespace Timeline {

class Clip;
class ClipTiming;
class Object;

// Track, then track level, then timestamp; timings equal in all three are equivalent.
struct ClipTimingOrder
{
    bool operator()(ClipTiming const& a, ClipTiming const& b) const;
};

struct ClipTimestampOrder
{
    bool operator()(ClipTiming const& a, ClipTiming const& b) const;
};

// Clips by their timings in one timeline, as the timing order; a clip that is not in the timeline
// throws std::out_of_range.
template <class TimingOrder> class ClipOrderT
{
public:
    explicit ClipOrderT(Object const* timeline);
    bool operator()(Clip const* a, Clip const* b) const;

private:
    Object const* m_timeline;
};

extern template class ClipOrderT<ClipTimingOrder>;
extern template class ClipOrderT<ClipTimestampOrder>;

using ClipOrder = ClipOrderT<ClipTimingOrder>;
using ClipStartOrder = ClipOrderT<ClipTimestampOrder>;

} // namespace Timeline
