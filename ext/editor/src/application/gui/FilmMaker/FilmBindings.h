#pragma once

#include "Film/Object.h"

namespace Timeline {
class Clip;
class Object;
} // namespace Timeline

namespace FilmBindings {

// The first timeline of the wizard's chain that `timeline` derives from: the bindings are followed upstream,
// from each derived timeline to the one it was made from. A chain never holds more steps than bindings.
inline Timeline::Object const* rootTimeline(Film::Object const* film, Timeline::Object const* timeline)
{
    if (!film)
        return timeline;
    for (std::size_t step = 0; timeline && step < film->timelineBindings.size(); ++step) {
        Timeline::Object const* upstream = nullptr;
        for (auto const& [from, to] : film->timelineBindings) {
            if (to == timeline && from) {
                upstream = from;
                break;
            }
        }
        if (!upstream)
            break;
        timeline = upstream;
    }
    return timeline;
}

// The clip of the user's material that `clip` was made from, through the masters of each stage.
inline Timeline::Clip const* rootClip(Film::Object const* film, Timeline::Clip const* clip)
{
    if (!film)
        return clip;
    for (std::size_t step = 0; clip && step < film->clipBindings.size(); ++step) {
        auto const found = film->clipBindings.find(clip);
        if (found == film->clipBindings.end() || !found->second)
            break;
        clip = found->second;
    }
    return clip;
}

} // namespace FilmBindings
