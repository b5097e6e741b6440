#pragma once

namespace Vorlix::Core {

// glog control shared by the programs: the minimum severity written and the verbose level.
void SetMinLogLevel(int severity);
int MinLogLevel();
void SetVerboseLevel(int level);
int VerboseLevel();
// Switches extended (verbose) logging on at `level`, or back to 0.
void EnableExtendedLogs(bool enabled, int level = 30);

} // namespace Vorlix::Core
