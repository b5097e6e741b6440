#pragma once

#include <string>

#include <formatconf/Property.h>

namespace Vorlix::Core {

// Statistics of streams are property trees under one root; each node counts calls and the
// microseconds they took.
Property GetRootItem();
Property MakeStatistics(const std::string& name, long long count, long long timeUs);

} // namespace Vorlix::Core
