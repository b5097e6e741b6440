#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A tree laid out like "/" for the volume scan: the mount table, the block devices in sysfs, udev's
// data of each device, and the volumes' own folders.
namespace Klipwerk::Test {

struct Volume
{
    std::string mountPoint;
    // Also names the block device in sysfs; "0:N" mounts (no block device) get no sysfs entry.
    std::string majorMinor;
    bool removable = true;
    bool partition = true;
    std::string bus;
    std::string label;
    // Where the volume keeps its recordings, "" for none.
    std::string recordingFolder = "PRIVATE/AVCHD/BDMV/STREAM";
};

class VolumeTree
{
public:
    explicit VolumeTree(std::string root)
        : m_root(std::move(root))
    { }

    const std::string& root() const { return m_root; }
    std::string volumePath(const Volume& volume) const { return m_root + volume.mountPoint; }

    // Lays out the volumes and makes them the whole mount table; the table is replaced in one rename,
    // since the watch reads it meanwhile.
    void mount(const std::vector<Volume>& volumes) const
    {
        namespace fs = std::filesystem;
        std::string table;
        int id = 100;
        for (const Volume& volume : volumes) {
            layOut(volume);
            std::string field;
            for (const char c : volume.mountPoint)
                field += c == ' ' ? std::string("\\040") : std::string(1, c);
            table += std::to_string(id) + " 25 " + volume.majorMinor + " / " + field
                + " rw,nosuid,nodev shared:7 - vfat /dev/sdz1 rw,uid=1000\n";
            ++id;
        }
        fs::create_directories(m_root + "/proc/self");
        write(m_root + "/proc/self/mountinfo.new", table);
        fs::rename(m_root + "/proc/self/mountinfo.new", m_root + "/proc/self/mountinfo");
    }

private:
    void layOut(const Volume& volume) const
    {
        namespace fs = std::filesystem;
        const std::string volumeFolder = volumePath(volume);
        fs::create_directories(volumeFolder);
        if (!volume.recordingFolder.empty()) {
            fs::create_directories(volumeFolder + "/" + volume.recordingFolder);
            write(volumeFolder + "/" + volume.recordingFolder + "/00001.MTS", "not read");
        }
        if (volume.majorMinor.rfind("0:", 0) == 0)
            return;
        std::string name = volume.majorMinor;
        name[name.find(':')] = '_';
        const std::string disk = "devices/usb1/block/disk" + name;
        const std::string device = volume.partition ? disk + "/part" + name : disk;
        fs::create_directories(m_root + "/sys/" + device);
        write(m_root + "/sys/" + disk + "/removable", volume.removable ? "1\n" : "0\n");
        if (volume.partition)
            write(m_root + "/sys/" + device + "/partition", "1\n");
        fs::create_directories(m_root + "/sys/dev/block");
        std::error_code ignored;
        fs::create_directory_symlink("../../" + device, m_root + "/sys/dev/block/" + volume.majorMinor, ignored);
        fs::create_directories(m_root + "/run/udev/data");
        std::string data = "S:disk/by-id/x\n";
        if (!volume.bus.empty())
            data += "E:ID_BUS=" + volume.bus + "\n";
        if (!volume.label.empty())
            data += "E:ID_FS_LABEL=" + volume.label + "\n";
        write(m_root + "/run/udev/data/b" + volume.majorMinor, data);
    }

    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    const std::string m_root;
};

} // namespace Klipwerk::Test
