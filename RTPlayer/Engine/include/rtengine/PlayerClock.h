#pragma once

namespace Vorlix::Player {

// The engine clock: wall time in whole microseconds since the first call in the process.
long long timeGetTime();

} // namespace Vorlix::Player
