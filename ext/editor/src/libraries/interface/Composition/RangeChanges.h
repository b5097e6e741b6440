#pragma once

#include "Composition/Range.h"
#include "PubSub/Message.h"

#include <vector>

namespace Composition {

// Changes of several ranges, each already applied by its owner, told in one message: every range view that observes
// one of them hears it as if that range alone had changed, with its previous state, in the order of the list. A
// ripple moves most ranges of a composition, and one message costs the bus once instead of once a range.
// The list holds each range once, in address order (std::less), so that a view finds its own in one walk.
class RangeChanges : public PubSub::Message<Composition::Range>
{
public:
    struct Change
    {
        // So that a list makes each entry in place: the previous state is copied once.
        Change(Composition::Range const* range, Composition::Range const& before)
            : range(range)
            , before(before)
        { }

        Composition::Range const* range;
        Composition::Range before;
    };

    // `owner`: the view that owns every range of the list, which has heard them already.
    RangeChanges(std::vector<Change const*> const& changes, void const* owner)
        : changes(changes)
        , owner(owner)
    { }

    std::vector<Change const*> const& changes;
    void const* owner;
};

} // namespace Composition
