#include "Effect/EffectHelper.h"

namespace Effect {

EffectHelper::EffectHelper()
    : PubSub::Agent("Effect::EffectHelper")
{ }

EffectHelper::~EffectHelper() = default;

EffectList EffectHelper::removeAllStaticEffects(EffectList& list) const
{
    EffectList removed;
    publish(Details::RemoveAllStaticEffectsRequest(&list, &removed));
    return removed;
}

EffectList EffectHelper::removeAllPiPEffects(EffectList& list) const
{
    EffectList removed;
    publish(Details::RemoveAllPiPEffectsRequest(&list, &removed));
    return removed;
}

EffectSorter::~EffectSorter() = default;

void EffectSorter::sortEffects(EffectList& list) const
{
    publish(Details::SortRequest(&list));
}

} // namespace Effect
