#pragma once

#include "Effect/Details/EffectListRequests.h"
#include "PubSub/Subscriber.h"

#include <cstdint>
#include <map>
#include <set>

namespace Effect {

// Answers the effect-list requests of the catalogue during their dispatch: adds the
// picture-in-picture effects, splits off static and picture-in-picture effects and sorts lists
// into the order of application. A remove request that lacks either list is ignored and logged.
class Helper : public PubSub::Subscriber<Details::AddBlankPiPEffectRequest, Details::AddDefaultPiPEffectRequest,
                   Details::RemoveAllPiPEffectsRequest, Details::RemoveAllStaticEffectsRequest, Details::SortRequest>
{
public:
    Helper();
    ~Helper() override;

    void notify(Details::AddBlankPiPEffectRequest const& request) override;
    void notify(Details::AddDefaultPiPEffectRequest const& request) override;
    void notify(Details::RemoveAllPiPEffectsRequest const& request) override;
    void notify(Details::RemoveAllStaticEffectsRequest const& request) override;
    void notify(Details::SortRequest const& request) override;

    // Effect type ids the helper sorts and splits by.
    enum Id : std::uint32_t {
        AutoEnhance = 1,
        PictureInPicture = 12,
        SideBySide = 13,
        Cutaway = 14,
        ChromaKey = 15,
        Opacity = 16,
        ManualEnhance = 23,
        Crop = 31,
        Transpose = 35,
        FixVerticalVideo = 60,
    };

    unsigned weight(std::uint32_t id) const;

private:
    static void moveOut(EffectList& effects, EffectList& removed, std::set<std::uint32_t> const& ids);

    std::set<std::uint32_t> m_staticIds;
    std::set<std::uint32_t> m_pipIds;
    std::set<std::uint32_t> m_lastIds;
    std::map<std::uint32_t, unsigned> m_sortWeights;
};

} // namespace Effect
