#pragma once

#include "Message/Types.h"
#include "Ruler/Object.h"

#include <set>

namespace Timeline {
class Clip;
}

namespace Ruler {

// Routed to a ruler: the clips whose beats it is not to show, replacing the set sent before.
class ExcludeClipsBeats : public ::Message::Types::Request<Ruler::Object>
{
public:
    ExcludeClipsBeats(Ruler::Object const* ruler, std::set<Timeline::Clip const*> clips)
        : ::Message::Types::Request<Ruler::Object>(const_cast<Ruler::Object*>(ruler))
        , clips(std::move(clips))
    { }

    std::set<Timeline::Clip const*> clips;
};

} // namespace Ruler
