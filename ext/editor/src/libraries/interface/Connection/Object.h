#pragma once

#include "PubSub/Object.h"

#include <map>
#include <set>

namespace Connection {

// The typed mirror of one link view's links, kept in both directions.
template <class S, class T> class Object : public PubSub::Object
{
public:
    std::set<S const*> sources;
    std::set<T const*> targets;
    std::map<S const*, std::set<T const*>> sourceToTargets;
    std::map<T const*, std::set<S const*>> targetToSources;
};

} // namespace Connection
