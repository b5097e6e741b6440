#include <map>

#include <testsupport/TempDir.h>

#include "VolumeScanner.h"
#include "VolumeTree.h"

using Klipwerk::Test::Volume;
using Klipwerk::Test::VolumeTree;
using Vorlix::CaptuRE::AVCHD::USBDevice;
using Vorlix::CaptuRE::AVCHD::VolumeScanner;

class VolumeScannerTest : public Klipwerk::Test::TempDir
{ };

TEST_F(VolumeScannerTest, KeepsRemovableOrUsbVolumesUnderTheMediaFolders)
{
    const VolumeTree tree(path().toStdString());
    struct Case
    {
        Volume volume;
        // Empty when the scan must leave it out.
        std::string displayName;
    };
    const std::vector<Case> cases {
        {{"/media/ann/MY CAM", "8:17", true, true, "", "CAMLABEL"}, "CAMLABEL"},
        {{"/media/ann/NOLABEL", "8:33", true, true, "", ""}, "NOLABEL"},
        {{"/run/media/ann/CARD", "179:1", true, false, "", "SD"}, "SD"},
        // A USB disk that calls itself fixed.
        {{"/media/ann/USBDISK", "8:49", false, true, "usb", "BIG"}, "BIG"},
        {{"/media/ann/INTERNAL", "8:1", false, true, "ata", "HOME"}, ""},
        {{"/mnt/cam", "8:65", true, true, "usb", "CAM2"}, ""},
        {{"/media", "8:81", true, true, "usb", "TOP"}, ""},
        {{"/mediaX/cam", "8:97", true, true, "usb", "CAM3"}, ""},
        // No block device behind it.
        {{"/media/ann/tmp", "0:61", true, true, "", ""}, ""},
    };
    std::vector<Volume> volumes;
    for (const Case& c : cases)
        volumes.push_back(c.volume);
    tree.mount(volumes);

    std::map<std::string, USBDevice> found;
    for (const USBDevice& volume : VolumeScanner(tree.root()).GetMountedUsbDevices())
        found[volume.mountPath] = volume;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume.mountPoint);
        const auto volume = found.find(c.volume.mountPoint);
        if (c.displayName.empty()) {
            EXPECT_EQ(volume, found.end());
            continue;
        }
        ASSERT_NE(volume, found.end());
        const USBDevice expected(c.displayName, c.volume.mountPoint, "", "", "", "", c.displayName,
            tree.volumePath(c.volume));
        EXPECT_EQ(volume->second.displayName, expected.displayName);
        EXPECT_EQ(volume->second.volumeName, expected.volumeName);
        EXPECT_EQ(volume->second.volumePath, expected.volumePath);
        EXPECT_TRUE(volume->second.vendor.empty() && volume->second.product.empty()
            && volume->second.serial.empty() && volume->second.location.empty());
    }
    EXPECT_EQ(found.size(), 4u);
}

TEST_F(VolumeScannerTest, NoMountTableMeansNoVolumes)
{
    EXPECT_TRUE(VolumeScanner(path().toStdString() + "/absent").GetMountedUsbDevices().empty());
}
