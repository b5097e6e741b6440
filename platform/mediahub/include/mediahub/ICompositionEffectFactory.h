#pragma once

#include <corebase/RefCountable.h>

namespace Vorlix::Proc {

// Effects of the composition graphs (blender, transitions, mixer).
// The factory interface derives from it; its operations are implemented in src/CompositionEffectFactory.cpp.
class ICompositionEffectFactory
{
public:

protected:
    ~ICompositionEffectFactory() = default;
};

} // namespace Vorlix::Proc
