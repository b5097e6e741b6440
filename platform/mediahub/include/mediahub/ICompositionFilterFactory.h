#pragma once

#include <corebase/RefCountable.h>

namespace Vorlix::Proc {

// Filters of the composition graphs (smart maps, mixer, overlay filter, lockables).
// The factory interface derives from it; its operations are implemented in src/CompositionFilterFactory.cpp.
class ICompositionFilterFactory
{
public:

protected:
    ~ICompositionFilterFactory() = default;
};

} // namespace Vorlix::Proc
