#pragma once

#include "Effect/Object.h"
#include "PubSub/Message.h"

#include <deque>

namespace Effect {

// Effects in the order of application; the list owns nothing.
using EffectList = std::deque<Effect::Object const*>;

namespace Details {

// Requests about an effect list as a whole. They carry no routing object but the object type of
// Effect::Object, so that they reach the catalogue whatever effect they concern. The answer is the
// change of the lists, made before the publishing call returns.
class EffectListModificationRequest : public PubSub::Message<Effect::Object>
{
public:
    explicit EffectListModificationRequest(EffectList* effects = nullptr)
        : effects(effects)
    { }

    EffectList* effects;
};

// Appends one new blank picture-in-picture effect; the list's holder owns it.
class AddBlankPiPEffectRequest : public EffectListModificationRequest
{
public:
    using EffectListModificationRequest::EffectListModificationRequest;
};

// Appends one new default picture-in-picture effect; the list's holder owns it.
class AddDefaultPiPEffectRequest : public EffectListModificationRequest
{
public:
    using EffectListModificationRequest::EffectListModificationRequest;
};

// Sorts the list, stably, into the catalogue's order of application.
class SortRequest : public EffectListModificationRequest
{
public:
    using EffectListModificationRequest::EffectListModificationRequest;
};

// Moves the effects of one class from `effects` to the back of `removed`, both keeping their order.
class EffectListFilterRequest : public PubSub::Message<Effect::Object>
{
public:
    EffectListFilterRequest(EffectList* effects = nullptr, EffectList* removed = nullptr)
        : effects(effects)
        , removed(removed)
    { }

    EffectList* effects;
    EffectList* removed;
};

class RemoveAllStaticEffectsRequest : public EffectListFilterRequest
{
public:
    using EffectListFilterRequest::EffectListFilterRequest;
};

class RemoveAllPiPEffectsRequest : public EffectListFilterRequest
{
public:
    using EffectListFilterRequest::EffectListFilterRequest;
};

} // namespace Details
} // namespace Effect
