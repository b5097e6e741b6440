#include "Ruler/BeatMarks.h"

#include "BeatDetection/IntervalBeatsFilter.h"
#include "BeatDetection/Object.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"

namespace Ruler {

ClipBeats::ClipBeats(Timeline::Clip const* clip)
    : m_clip(clip)
{ }

ClipBeats::~ClipBeats() = default;

std::map<long long, double> ClipBeats::filtrate(std::map<long long, double> const& beats, long long intervalUs) const
{
    Vorlix::Proc::BeatDetection::IntervalBeatsFilter filter(intervalUs);
    return filter.Filtrate(beats);
}

void ClipBeats::map()
{
    m_marks.clear();
    m_filtered.clear();
    if (!m_clip->timeline || !m_clip->rhythm)
        return;
    auto const found = m_clip->timeline->clips.find(m_clip);
    if (found == m_clip->timeline->clips.end())
        return;
    Timeline::ClipTiming const& timing = found->second;
    // Without both durations there is no speed to map source times by.
    if (timing.sourceDuration <= 0 || m_clip->sourceDuration <= 0)
        return;
    double const k = double(m_clip->sourceDuration) / double(timing.sourceDuration);

    m_filtered = filtrate(m_clip->rhythm->beats, m_clip->rhythm->interval * 1000);

    long long const lo = static_cast<long long>(double(timing.sourcePosition) * k);
    long long const hi = lo + static_cast<long long>(double(timing.duration) * k + 0.5);
    for (auto it = m_filtered.lower_bound(lo * 1000); it != m_filtered.end() && it->first < hi * 1000; ++it) {
        long long const time = static_cast<long long>(
            double(it->first) / (k * 1000.0) + double(timing.timestamp - timing.sourcePosition));
        m_marks.emplace(time, m_selected);
    }
}

std::map<long long, bool> mergeBeatMarks(std::map<Timeline::Clip const*, ClipBeats*> const& engines,
    std::set<Timeline::Clip const*> const& selection, std::set<Timeline::Clip const*> const& excluded)
{
    std::map<long long, bool> selected;
    std::map<long long, bool> others;
    for (auto const& [clip, engine] : engines) {
        if (excluded.count(clip))
            continue;
        engine->setSelected(selection.count(clip) != 0);
        engine->map();
        (engine->selected() ? selected : others).insert(engine->marks().begin(), engine->marks().end());
    }
    selected.insert(others.begin(), others.end());
    return selected;
}

} // namespace Ruler
