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

// Clips by their timings in one timeline, as ClipTimingOrder; a clip that is not in the timeline
// throws std::out_of_range.
class ClipOrder
{
public:
    explicit ClipOrder(Object const* timeline);
    bool operator()(Clip const* a, Clip const* b) const;

private:
    Object const* m_timeline;
};

} // namespace Timeline
