#pragma once

#include "Effect/Details/EffectListRequests.h"
#include "PubSub/Publisher.h"

namespace Effect {

// Splits effect lists through the catalogue: each call publishes its request and returns the
// effects the catalogue moved out of `list`, in their order.
class EffectHelper
    : public PubSub::Publisher<Details::RemoveAllStaticEffectsRequest, Details::RemoveAllPiPEffectsRequest,
          Details::AddBlankPiPEffectRequest, Details::AddDefaultPiPEffectRequest>
{
public:
    EffectHelper();
    ~EffectHelper() override;

    EffectList removeAllStaticEffects(EffectList& list) const;
    EffectList removeAllPiPEffects(EffectList& list) const;
};

// Base through which an owner of effect lists has the catalogue put a list into its order of
// application. The deriving class names the bus agent.
class EffectSorter : public PubSub::Publisher<Details::SortRequest>
{
public:
    ~EffectSorter() override;

    void sortEffects(EffectList& list) const;
};

} // namespace Effect
