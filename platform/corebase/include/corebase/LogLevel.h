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

namespace Vorlix::Logging {

// Level 4001 writes everything, verbose traces up to level 30 included; 0 to 3 is the least severity
// written, without verbose traces.
void SetLogLevel(int level);
// glog's buffering level: messages up to it are buffered, -1 buffers none.
void SetLogBufLevel(int level);
// Back to what the environment asks for (GLOG_minloglevel, GLOG_v); false when it asks for nothing.
bool ResetLogLevelToEnvironment();
// Back to GLOG_logbuflevel; false when it is not set.
bool ResetLogBufLevelToEnvironment();

} // namespace Vorlix::Logging
