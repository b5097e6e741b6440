#include "Effect/Helper.h"

#include "Effect/Cutaway.h"
#include "Effect/PictureInPicture.h"

#include <glog/logging.h>

#include <algorithm>
#include <typeinfo>

namespace Effect {

Helper::Helper()
    : PubSub::Agent("Effect::Helper")
    , m_staticIds {AutoEnhance, ManualEnhance, Transpose, Crop}
    , m_pipIds {PictureInPicture, SideBySide, Cutaway, Opacity}
    , m_lastIds {ChromaKey}
{
    subscribeAll(typeid(Effect::Object).name());
    m_lastIds.insert(m_pipIds.begin(), m_pipIds.end());
    m_sortWeights
        = {{ManualEnhance, 0}, {AutoEnhance, 0}, {Transpose, 1}, {Crop, 2}, {0, 100}, {FixVerticalVideo, 150}};
    for (std::uint32_t id : m_lastIds)
        m_sortWeights[id] = 200;
}

Helper::~Helper() = default;

void Helper::notify(Details::AddBlankPiPEffectRequest const& request)
{
    if (request.effects)
        request.effects->push_back(new Effect::Cutaway());
}

void Helper::notify(Details::AddDefaultPiPEffectRequest const& request)
{
    if (request.effects)
        request.effects->push_back(new Effect::PictureInPicture());
}

void Helper::notify(Details::RemoveAllPiPEffectsRequest const& request)
{
    if (request.effects && request.removed)
        moveOut(*request.effects, *request.removed, m_pipIds);
    else
        LOG(WARNING) << "Effect::Helper: a request to remove the picture-in-picture effects without "
                     << (request.effects ? "a list for the removed effects" : "an effect list") << " is ignored";
}

void Helper::notify(Details::RemoveAllStaticEffectsRequest const& request)
{
    if (request.effects && request.removed)
        moveOut(*request.effects, *request.removed, m_staticIds);
    else
        LOG(WARNING) << "Effect::Helper: a request to remove the static effects without "
                     << (request.effects ? "a list for the removed effects" : "an effect list") << " is ignored";
}

void Helper::notify(Details::SortRequest const& request)
{
    if (!request.effects)
        return;
    std::stable_sort(request.effects->begin(), request.effects->end(),
        [this](Effect::Object const* a, Effect::Object const* b) { return weight(a->id) < weight(b->id); });
}

unsigned Helper::weight(std::uint32_t id) const
{
    auto found = m_sortWeights.find(id);
    if (found == m_sortWeights.end())
        found = m_sortWeights.find(0);
    return found->second;
}

void Helper::moveOut(EffectList& effects, EffectList& removed, std::set<std::uint32_t> const& ids)
{
    auto const tail = std::stable_partition(
        effects.begin(), effects.end(), [&ids](Effect::Object const* effect) { return !ids.count(effect->id); });
    removed.insert(removed.end(), tail, effects.end());
    effects.erase(tail, effects.end());
}

} // namespace Effect
