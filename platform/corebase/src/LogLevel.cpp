#include "corebase/LogLevel.h"

#include <glog/logging.h>

namespace Vorlix::Core {

void SetMinLogLevel(int severity)
{
    FLAGS_minloglevel = severity;
}

int MinLogLevel()
{
    return FLAGS_minloglevel;
}

void SetVerboseLevel(int level)
{
    FLAGS_v = level;
}

int VerboseLevel()
{
    return FLAGS_v;
}

void EnableExtendedLogs(bool enabled, int level)
{
    SetVerboseLevel(enabled ? level : 0);
}

} // namespace Vorlix::Core
