#pragma once

#include <string>
#include <vector>

#include <grabbase/IDeviceRegistry.h>

namespace Vorlix::CaptuRE {

// What a device plug-in registered: its implementation name and how to make its monitor.
struct DevicePlugin
{
    std::string implName;
    DeviceMonitorFactory factory;
};

// Loads every file named "lib*capture.so" in `folder` (empty: the folder of the running executable,
// never the working directory or the library search path), in name order, and calls its exported
// "Registrator". A file is loaded once per process and stays loaded, since the monitors it makes
// may live to the end; later calls answer its registrations again without calling it. A file that
// cannot be loaded or exports no Registrator is logged and skipped.
std::vector<DevicePlugin> LoadDevicePlugins(const std::string& folder = std::string());

} // namespace Vorlix::CaptuRE
