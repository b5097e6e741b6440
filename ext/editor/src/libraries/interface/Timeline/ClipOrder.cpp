#include "Timeline/ClipOrder.h"

#include "Timeline/ClipTiming.h"
#include "Timeline/Object.h"

#include <tuple>

namespace Timeline {

bool ClipTimingOrder::operator()(ClipTiming const& a, ClipTiming const& b) const
{
    return std::tie(a.track, a.trackLevel, a.timestamp) < std::tie(b.track, b.trackLevel, b.timestamp);
}

bool ClipTimestampOrder::operator()(ClipTiming const& a, ClipTiming const& b) const
{
    return a.timestamp < b.timestamp;
}

template <class TimingOrder>
ClipOrderT<TimingOrder>::ClipOrderT(Object const* timeline)
    : m_timeline(timeline)
{ }

template <class TimingOrder> bool ClipOrderT<TimingOrder>::operator()(Clip const* a, Clip const* b) const
{
    return TimingOrder()(m_timeline->clips.at(a), m_timeline->clips.at(b));
}

template class ClipOrderT<ClipTimingOrder>;
template class ClipOrderT<ClipTimestampOrder>;

} // namespace Timeline
