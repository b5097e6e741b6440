#pragma once

namespace Serialize {

// Process-unique id of an object in memory; 0 means "no object".
using ObjectId = unsigned long long;

} // namespace Serialize
