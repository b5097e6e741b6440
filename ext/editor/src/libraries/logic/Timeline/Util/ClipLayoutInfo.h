#pragma once

#include "MultiLineLeveler.h"

#include <functional>

namespace Timeline {
class Clip;
}

namespace Timeline::Util {

// Where a clip lies on its track, as the leveler sees it.
struct ClipLayoutInfo
{
    double start = 0.0;
    double end = 0.0; // exclusive
    Timeline::Clip const* clip = nullptr;
};

} // namespace Timeline::Util

template <> struct MultiLineLevelerTraits<Timeline::Util::ClipLayoutInfo>
{
    using Info = Timeline::Util::ClipLayoutInfo;
    static double start(Info const& info) { return info.start; }
    static double end(Info const& info) { return info.end; }
    static bool isNull(Info const& info) { return info.clip == nullptr; }
    // A clip is the same item wherever it lies.
    struct IdentityOrder
    {
        bool operator()(Info const& a, Info const& b) const
        {
            return std::less<Timeline::Clip const*>()(a.clip, b.clip);
        }
    };
};

namespace Timeline::Util {
using ClipLeveler = MultiLineLeveler<ClipLayoutInfo>;
}
