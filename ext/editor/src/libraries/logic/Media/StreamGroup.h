#pragma once

#include <corebase/RefCountable.h>

#include <map>
#include <set>

namespace Media {

// The decoded streams and previews of one track of one file, shared by every stream engine of that
// track. It holds a reference on every stream in its sets.
template <class IStream> struct StreamGroup
{
    std::set<Vorlix::RefPtr<IStream>> returned; // given back by requesters
    std::set<Vorlix::RefPtr<IStream>> ready; // not in exclusive use
    std::set<Vorlix::RefPtr<IStream>> used; // in exclusive use
    std::map<long long, Vorlix::RefPtr<IStream>> previews; // by time, ms
    std::set<long long> previewsRequested;
};

} // namespace Media
