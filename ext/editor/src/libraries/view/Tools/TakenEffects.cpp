#include "Tools/TakenEffects.h"

#include "Effect/Object.h"
#include "Timeline/Clip.h"

#include <algorithm>
#include <set>

void deleteTakenEffects(Timeline::Clip const* clip, std::vector<Effect::Object const*> const& taken)
{
    if (!clip)
        return;
    // Each once, however often it was listed.
    std::set<Effect::Object const*> const distinct(taken.begin(), taken.end());
    for (Effect::Object const* effect : distinct) {
        if (effect && std::find(clip->effects.begin(), clip->effects.end(), effect) == clip->effects.end())
            delete effect;
    }
}
