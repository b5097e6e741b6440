#pragma once

#include <string>

namespace Vorlix::CaptuRE::AVCHD {

// A mounted removable volume as the volume scan finds it. The scan fills the display name twice and
// the mount path twice (the second time as found below the scan's root), and leaves the four USB
// fields empty.
struct USBDevice
{
    USBDevice() = default;
    USBDevice(std::string displayName, std::string mountPath, std::string vendor, std::string product,
        std::string serial, std::string location, std::string volumeName, std::string volumePath)
        : displayName(std::move(displayName))
        , mountPath(std::move(mountPath))
        , vendor(std::move(vendor))
        , product(std::move(product))
        , serial(std::move(serial))
        , location(std::move(location))
        , volumeName(std::move(volumeName))
        , volumePath(std::move(volumePath))
    { }

    std::string displayName;
    // The device's identifier; volumes are told apart and ordered by it.
    std::string mountPath;
    std::string vendor;
    std::string product;
    std::string serial;
    std::string location;
    std::string volumeName;
    // Where recordings are searched for.
    std::string volumePath;

    bool operator==(const USBDevice& other) const { return mountPath == other.mountPath; }
    bool operator!=(const USBDevice& other) const { return mountPath != other.mountPath; }
    bool operator<(const USBDevice& other) const { return mountPath < other.mountPath; }
};

} // namespace Vorlix::CaptuRE::AVCHD
