#pragma once

namespace Vorlix {

// Crash reporting for the whole process.
class CrashTracker
{
public:
    // Installs the handler of fatal signals once; later calls do nothing.
    static void Initialize();
    static bool IsInitialized();
};

} // namespace Vorlix
