#pragma once

#include <corebase/RefCountable.h>

namespace Vorlix::Proc {

// Filters of the media-source chains (cut, speed, reverse, envelopes, volume).
// The factory interface derives from it; its operations are implemented in src/ClipFilterFactory.cpp.
class IClipFilterFactory
{
public:

protected:
    ~IClipFilterFactory() = default;
};

} // namespace Vorlix::Proc
