#include "Timeline/TransitionPass.h"

#include "Timeline/AudioCrossfade.h"
#include "Timeline/Object.h"

#include <algorithm>

namespace Timeline {

int compositionLevel(Timeline::Object const* timeline, Timeline::Clip const* clip)
{
    return compositionLevel(timeline, clip, timeline->clips.at(clip));
}

int compositionLevel(Timeline::Object const* timeline, Timeline::Clip const* clip, ClipTiming const& timing)
{
    if (timing.track == TrackTypes::VideoAudio) {
        auto const link = timeline->links.find(clip);
        if (link != timeline->links.end() && link->second.master) {
            auto const master = timeline->clips.find(link->second.master);
            if (master != timeline->clips.end() && master->second.track == TrackTypes::OverlayVideo)
                return 64;
        }
    }
    return timing.track;
}

std::map<Clip const*, Clip const*> firstCompanions(Timeline::Object const& timeline)
{
    std::map<Clip const*, Clip const*> first;
    for (auto const& [slave, link] : timeline.links) {
        if (first.count(link.master))
            continue;
        auto const timing = timeline.clips.find(slave);
        if (timing != timeline.clips.end() && timing->second.track == TrackTypes::VideoAudio)
            first.emplace(link.master, slave);
    }
    return first;
}

TransitionPass::TransitionPass() = default;

TransitionPass::~TransitionPass() = default;

long long TransitionPass::doubled(long long value)
{
    return static_cast<long long>(double(value) * 2.0 + 0.5);
}

Transition::Object const* TransitionPass::crossfade(Clip const* clip) const
{
    auto const found = m_crossfades.find(clip);
    return found != m_crossfades.end() ? found->second.get() : nullptr;
}

void TransitionPass::flushUnused(Timeline::Object const* timeline)
{
    for (auto it = m_crossfades.begin(); it != m_crossfades.end();) {
        if (timeline->clips.count(it->first) == 0)
            it = m_crossfades.erase(it);
        else
            ++it;
    }
}

void TransitionPass::forget(Clip const* clip)
{
    m_crossfades.erase(clip);
}

std::vector<TransitionPass::TransitionRange> TransitionPass::run(BuildContext& context, Level const& level)
{
    std::vector<TransitionRange> ranges;
    for (auto const& [from, to] : context.transitions) {
        auto const fromTiming = context.clips.find(from);
        if (fromTiming == context.clips.end())
            continue;
        ClipTiming& g = fromTiming->second;
        long long const h = g.transitionHalf;

        Transition::Object const* object = from->transition;
        if (!object) {
            if (from->type != Clip::AudioClip)
                continue;
            auto& fade = m_crossfades[from];
            if (!fade)
                fade = std::make_unique<Transition::AudioCrossfade>();
            object = fade.get();
        }
        int const fromStrategy = from->unlimitedDuration ? 0 : int(object->strategy);
        auto const toTiming = to ? context.clips.find(to) : context.clips.end();
        bool const hasTo = toTiming != context.clips.end();
        int const toStrategy = hasTo && to->unlimitedDuration ? 0 : int(object->strategy);

        int const fromLevel = level(from);
        long long const cut = g.timestamp + g.duration;
        RangeDesc const span {cut - h, cut + h, fromLevel, g.trackLevel};
        ranges.emplace_back(span, object);

        if (!hasTo) {
            if (toStrategy == 0 || toStrategy == 1 || toStrategy == 2) {
                RangeDesc above = span;
                above.zValue = g.trackLevel + 1;
                context.empties.emplace_back(above, from->type);
            }
        } else {
            ClipTiming& u = toTiming->second;
            switch (toStrategy) {
            case 0: {
                long long const reach = to->unlimitedDuration ? h : std::min(u.sourcePosition, h);
                if (reach > 0) {
                    u.timestamp -= reach;
                    u.sourcePosition -= reach;
                    u.duration += reach;
                }
                if (h - reach > 0)
                    context.headFreezes[to] = h - reach;
                break;
            }
            case 1:
                context.headFreezes[to] = h;
                break;
            case 2: {
                ClipTiming piece = u;
                piece.timestamp = cut - h;
                piece.sourceDuration = doubled(u.sourceDuration);
                piece.sourcePosition = doubled(u.sourcePosition);
                piece.duration = 2 * h;
                context.pieces[to].insert(piece);
                u.timestamp += h;
                u.sourcePosition += h;
                u.duration -= h;
                break;
            }
            default:
                break;
            }
        }

        switch (fromStrategy) {
        case 0: {
            long long const reach
                = from->unlimitedDuration ? h : std::min(h, g.sourceDuration - g.sourcePosition - g.duration);
            if (reach > 0)
                g.duration += reach;
            if (h - reach > 0)
                context.tailFreezes[from] = h - reach;
            break;
        }
        case 1:
            context.tailFreezes[from] = h;
            break;
        case 2: {
            ClipTiming piece = g;
            piece.timestamp = cut - h;
            piece.sourceDuration = doubled(g.sourceDuration);
            piece.sourcePosition = doubled(g.sourcePosition + g.duration - h);
            piece.duration = 2 * h;
            context.pieces[from].insert(piece);
            g.duration -= h;
            break;
        }
        default:
            break;
        }
    }
    return ranges;
}

} // namespace Timeline
