#pragma once

#include "mediahub/IEffectFactory.h"

namespace Vorlix::Proc {

class EffectFactory final : public RefCountImpl<IEffectFactory>
{
public:
    RefPtr<IEffectVideo> CreateEffectVideo(
        unsigned classId, const std::string& implName, const Settings* settings) const override;
};

} // namespace Vorlix::Proc
