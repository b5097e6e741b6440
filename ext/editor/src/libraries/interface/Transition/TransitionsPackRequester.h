#pragma once

#include "PubSub/Publisher.h"
#include "Transition/Details/TransitionsPackMessages.h"

#include <string>
#include <vector>

namespace Transition {

// Asks the transition catalogue, once and during construction, for the preset names of a pack.
// `presetNames` stays empty when nobody answers.
class TransitionsPackRequester : public PubSub::Publisher<Details::TransitionsPackRequest>
{
public:
    explicit TransitionsPackRequester(TransitionsPack pack);
    ~TransitionsPackRequester() override;

    std::vector<std::string> presetNames;
};

} // namespace Transition
