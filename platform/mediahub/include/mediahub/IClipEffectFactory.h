#pragma once

#include <corebase/RefCountable.h>

namespace Vorlix::Proc {

// Effects of the media-source chains.
// The factory interface derives from it; its operations are implemented in src/ClipEffectFactory.cpp.
class IClipEffectFactory
{
public:

protected:
    ~IClipEffectFactory() = default;
};

} // namespace Vorlix::Proc
