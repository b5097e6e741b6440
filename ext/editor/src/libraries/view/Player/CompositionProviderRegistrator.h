#pragma once

#include "Playback/CompositionProviderRegisterRequest.h"
#include "PubSub/Publisher.h"

class CompositionProvider;

// Introduces a composition provider to the player's control panel: constructing one publishes the
// registration at once (isDefault for the project's provider).
class CompositionProviderRegistrator : public PubSub::Publisher<CompositionProviderRegisterRequest>
{
public:
    CompositionProviderRegistrator(CompositionProvider const* provider, bool isDefault);
};
