#include "corebase/LogLevel.h"

#include <glog/logging.h>

#include <cstdlib>
#include <string>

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

namespace Vorlix::Logging {

namespace {

bool ReadEnvironment(const char* name, int& value)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return false;
    try {
        value = std::stoi(text);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void SetLogLevel(int level)
{
    if (level == 4001) {
        Core::SetMinLogLevel(0);
        Core::EnableExtendedLogs(true, 30);
        return;
    }
    Core::SetMinLogLevel(level);
    Core::EnableExtendedLogs(false);
}

void SetLogBufLevel(int level)
{
    FLAGS_logbuflevel = level;
}

bool ResetLogLevelToEnvironment()
{
    int severity = 0;
    int verbose = 0;
    const bool hasSeverity = ReadEnvironment("GLOG_minloglevel", severity);
    const bool hasVerbose = ReadEnvironment("GLOG_v", verbose);
    if (!hasSeverity && !hasVerbose)
        return false;
    Core::SetMinLogLevel(hasSeverity ? severity : 0);
    Core::SetVerboseLevel(hasVerbose ? verbose : 0);
    return true;
}

bool ResetLogBufLevelToEnvironment()
{
    int level = 0;
    if (!ReadEnvironment("GLOG_logbuflevel", level))
        return false;
    FLAGS_logbuflevel = level;
    return true;
}

} // namespace Vorlix::Logging
