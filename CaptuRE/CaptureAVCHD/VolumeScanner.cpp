#include "VolumeScanner.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include <sys/sysmacros.h>

#include <libudev.h>

namespace Vorlix::CaptuRE::AVCHD {

namespace {

using Properties = std::map<std::string, std::string>;

// The mount table writes a space in a path as "\040" (and a tab, a newline and a backslash alike).
std::string decodeMountField(const std::string& field)
{
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                text += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        text += field[i];
    }
    return text;
}

bool underVolumePrefix(const std::string& mountPoint)
{
    for (const std::string prefix : {"/media/", "/run/media/"}) {
        if (mountPoint.size() > prefix.size() && mountPoint.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

bool fileSaysOne(const std::string& path)
{
    std::ifstream file(path);
    char value = 0;
    return file.get(value) && value == '1';
}

// A partition's own folder has no "removable": its disk's folder, the parent of the real folder, has.
bool removableInSysfs(const std::string& root, const std::string& majorMinor)
{
    const std::string device = root + "/sys/dev/block/" + majorMinor;
    if (std::ifstream(device + "/partition"))
        return fileSaysOne(device + "/../removable");
    return fileSaysOne(device + "/removable");
}

Properties udevProperties(const std::string& root, const std::string& majorMinor)
{
    Properties properties;
    if (root == "/") {
        unsigned major = 0;
        unsigned minor = 0;
        if (std::sscanf(majorMinor.c_str(), "%u:%u", &major, &minor) != 2)
            return properties;
        udev* context = udev_new();
        if (!context)
            return properties;
        if (udev_device* device = udev_device_new_from_devnum(context, 'b', makedev(major, minor))) {
            for (const char* key : {"ID_BUS", "ID_FS_LABEL"}) {
                if (const char* value = udev_device_get_property_value(device, key))
                    properties[key] = value;
            }
            udev_device_unref(device);
        }
        udev_unref(context);
        return properties;
    }
    // Below another root, udev's database file of the device stands in for udev: "E:KEY=VALUE" lines.
    std::ifstream file(root + "/run/udev/data/b" + majorMinor);
    for (std::string line; std::getline(file, line);) {
        const std::size_t equals = line.find('=');
        if (line.compare(0, 2, "E:") == 0 && equals != std::string::npos)
            properties[line.substr(2, equals - 2)] = line.substr(equals + 1);
    }
    return properties;
}

} // namespace

VolumeScanner::VolumeScanner(std::string root)
    : m_root(root.size() > 1 && root.back() == '/' ? root.substr(0, root.size() - 1) : std::move(root))
{ }

std::vector<USBDevice> VolumeScanner::GetMountedUsbDevices() const
{
    std::vector<USBDevice> volumes;
    const std::string base = m_root == "/" ? std::string() : m_root;
    std::ifstream table(base + "/proc/self/mountinfo");
    for (std::string line; std::getline(table, line);) {
        // id, parent id, major:minor, root, mount point, ...
        std::istringstream fields(line);
        std::string id, parent, majorMinor, mountRoot, mountPointField;
        if (!(fields >> id >> parent >> majorMinor >> mountRoot >> mountPointField))
            continue;
        const std::string mountPoint = decodeMountField(mountPointField);
        if (!underVolumePrefix(mountPoint))
            continue;
        const Properties properties = udevProperties(m_root, majorMinor);
        const auto bus = properties.find("ID_BUS");
        if (!removableInSysfs(base, majorMinor) && (bus == properties.end() || bus->second != "usb"))
            continue;
        std::string name;
        if (const auto label = properties.find("ID_FS_LABEL"); label != properties.end())
            name = label->second;
        if (name.empty())
            name = mountPoint.substr(mountPoint.find_last_of('/') + 1);
        const std::string path = base + mountPoint;
        volumes.emplace_back(name, mountPoint, "", "", "", "", name, path);
    }
    return volumes;
}

} // namespace Vorlix::CaptuRE::AVCHD
