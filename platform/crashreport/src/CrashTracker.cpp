#include "crashreport/CrashTracker.h"

#include <glog/logging.h>

#include <atomic>

namespace Vorlix {

namespace {
std::atomic<bool> g_initialized {false};
}

void CrashTracker::Initialize()
{
    if (g_initialized.exchange(true))
        return;
    // A crash writes the signal and the stack to the log before the process ends.
    google::InstallFailureSignalHandler();
}

bool CrashTracker::IsInitialized()
{
    return g_initialized.load();
}

} // namespace Vorlix
