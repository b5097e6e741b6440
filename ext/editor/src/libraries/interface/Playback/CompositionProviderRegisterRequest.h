#pragma once

#include "Message/Types.h"

class CompositionProvider;

// Registers a composition provider (the routed object) with the player control panel; isDefault
// makes it the panel's current provider at once. Where it is built or handled, CompositionProvider
// must be complete (the message names its type).
class CompositionProviderRegisterRequest : public Message::Types::Request<CompositionProvider>
{
public:
    CompositionProviderRegisterRequest(CompositionProvider const* provider, bool isDefault)
        : ::Message::Types::Request<CompositionProvider>(const_cast<CompositionProvider*>(provider))
        , isDefault(isDefault)
    { }

    bool isDefault;
};
