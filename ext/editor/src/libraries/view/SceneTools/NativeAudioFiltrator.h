#pragma once

#include <set>

namespace Timeline {
class Clip;
class Object;
} // namespace Timeline

// The clip filter of every scene tool: scene tools never edit clips the timeline does not hold, nor
// the native sound of a video (the clips on the native audio track).
struct NativeAudioFiltrator
{
    // Nothing without a timeline.
    void operator()(std::set<Timeline::Clip const*>& clips, Timeline::Object const* timeline) const;
};
