#include "Player/CompositionProviderRegistrator.h"

#include "CompositionProvider.h"

CompositionProviderRegistrator::CompositionProviderRegistrator(CompositionProvider const* provider, bool isDefault)
    : PubSub::Agent("CompositionProviderCompositionProviderRegistrator")
{
    publish(CompositionProviderRegisterRequest(provider, isDefault));
}
