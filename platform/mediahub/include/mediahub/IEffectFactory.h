#pragma once

#include <string>

#include <mediahub/IClipEffectFactory.h>
#include <mediahub/ICompositionEffectFactory.h>
#include <mediahub/IEffect.h>

namespace Vorlix::Proc {

// Effects by class id (the class id of their settings record) and implementation name.
class IEffectFactory : public virtual IRefCountable, public IClipEffectFactory, public ICompositionEffectFactory
{
public:
    // Null for a class id or implementation it does not have. `settings` may be null.
    virtual RefPtr<IEffectVideo> CreateEffectVideo(
        unsigned classId, const std::string& implName, const Settings* settings) const = 0;

protected:
    ~IEffectFactory() override = default;
};

} // namespace Vorlix::Proc
