#pragma once

#include "Message/Types.h"
#include "Transition/Object.h"
#include "Transition/TransitionsPack.h"

#include <string>
#include <vector>

namespace Transition::Details {

// Asks the transition catalogue for the preset names of a pack. Routed to no object, to the
// subscribers of all transitions; the catalogue answers by replacing `presetNames` during dispatch.
class TransitionsPackRequest : public Message::Types::Request<Transition::Object>
{
public:
    explicit TransitionsPackRequest(TransitionsPack pack)
        : ::Message::Types::Request<Transition::Object>(nullptr)
        , pack(pack)
    { }

    TransitionsPack pack;
    // The answer; the one field a receiver changes.
    mutable std::vector<std::string> presetNames;
};

} // namespace Transition::Details
