#pragma once

#include <string>
#include <vector>

#include "USBDevice.h"

namespace Vorlix::CaptuRE::AVCHD {

// The removable volumes mounted under "/media/" or "/run/media/", read from the mount table and
// sysfs below a root ("/" but for tests, which point it at a tree of their own).
class VolumeScanner
{
public:
    explicit VolumeScanner(std::string root = "/");

    // In mount-table order. A volume's mount path is its mount point; the path searched for
    // recordings is that mount point below the root.
    std::vector<USBDevice> GetMountedUsbDevices() const;

    const std::string& root() const { return m_root; }

private:
    const std::string m_root;
};

} // namespace Vorlix::CaptuRE::AVCHD
