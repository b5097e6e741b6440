#pragma once

#include "Timeline/BuildContext.h"

#include <functional>
#include <memory>

namespace Transition {
class Object;
class AudioCrossfade;
} // namespace Transition

namespace Timeline {

// Decides how the two clips of each transition reach across the cut, by the transition's strategy, and
// where the transition ranges lie. Keeps the crossfades of audio clips that have no transition of their own.
class TransitionPass
{
public:
    using Level = std::function<int(Clip const*)>;
    using TransitionRange = std::pair<RangeDesc, Transition::Object const*>;

    TransitionPass();
    ~TransitionPass();

    // Edits the context's timings, pieces, freezes and empties; returns the transition ranges to acquire.
    std::vector<TransitionRange> run(BuildContext& context, Level const& level);

    // Forgets the crossfades of clips that are no longer in the timeline.
    void flushUnused(Timeline::Object const* timeline);
    // Forgets the crossfade of one clip that left it.
    void forget(Clip const* clip);

    Transition::Object const* crossfade(Clip const* clip) const;
    bool hasCrossfades() const { return !m_crossfades.empty(); }

    // Doubles a time for a half-speed piece, rounding to the nearest ms.
    static long long doubled(long long value);

private:
    std::map<Clip const*, std::unique_ptr<Transition::AudioCrossfade>> m_crossfades;
};

} // namespace Timeline
