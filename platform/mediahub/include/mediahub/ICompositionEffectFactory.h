#pragma once

#include <string>

#include <corebase/RefCountable.h>
#include <libSettings/Settings.h>
#include <mediahub/IEffect.h>

namespace Vorlix::Proc {

// Effects of the composition graphs (blender, transitions, mixer).
// The factory interface derives from it; its operations are implemented in src/CompositionEffectFactory.cpp.
class ICompositionEffectFactory
{
public:
    // The image blender and the video transitions of SettingsComposition.h, by class id. Null for
    // another class id or implementation; `settings` may be null.
    virtual RefPtr<IEffectVideo> CreateCompositionEffectVideo(
        unsigned classId, const std::string& implName, const Settings* settings) const;
    // The audio mixer effect and the audio crossfade. Null otherwise.
    virtual RefPtr<IEffectAudio> CreateCompositionEffectAudio(
        unsigned classId, const std::string& implName, const Settings* settings) const;

protected:
    ~ICompositionEffectFactory() = default;
};

} // namespace Vorlix::Proc
