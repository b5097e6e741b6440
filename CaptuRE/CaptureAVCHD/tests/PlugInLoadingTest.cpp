#include <dlfcn.h>

#include <filesystem>

#include <testsupport/TempDir.h>
#include <testsupport/Wait.h>

#include <grabbase/ICaptureSettings.h>
#include <grabbase/IDeviceMonitor.h>
#include <libTWUtilCommon/DeviceMonitor.h>

#include "VolumeTree.h"

using Vorlix::CaptuRE::CaptureTypeRecordedVideo;
using Vorlix::CaptuRE::CaptureTypeVideo;

namespace {

class PlugInLoadingTest : public Klipwerk::Test::TempDir
{ };

// The recorder's device monitor loads the camcorder plug-in from the folder it was built into, as the
// recorder beside it does, and offers a camcorder volume as a recording device only.
TEST_F(PlugInLoadingTest, CamcorderVolumeJoinsTheRecordersDevicesAsARecordingDevice)
{
    // The handle the monitor's loading gets too: the same file is loaded once.
    void* module = dlopen(CAMCAPTURE_MODULE, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_TRUE(module) << dlerror();
    const auto setRoot = reinterpret_cast<void (*)(const char*)>(dlsym(module, "RegistratorVolumeRoot"));
    ASSERT_TRUE(setRoot);
    const Klipwerk::Test::VolumeTree tree(path().toStdString());
    tree.mount({{"/media/ann/CAM", "8:17", true, true, "usb", "CAM"}});
    setRoot(tree.root().c_str());
    {
        Vorlix::Tarnwell::DeviceMonitor devices(
            [] { return std::vector<Vorlix::RefPtr<Vorlix::CaptuRE::ICaptureDevice>>(); },
            std::filesystem::path(CAMCAPTURE_MODULE).parent_path().string());
        const auto monitor = devices.GetDeviceMonitor();
        KW_TRY_COMPARE(monitor->availableDevices(CaptureTypeRecordedVideo).size(), 1u);
        const auto found = monitor->availableDevices(CaptureTypeRecordedVideo);
        if (!found.empty()) {
            EXPECT_EQ(found.front()->GetID(), "/media/ann/CAM");
            EXPECT_EQ(found.front()->GetImplName(), "avchd");
            EXPECT_EQ(found.front()->GetAvailableSettings(CaptureTypeRecordedVideo).size(), 1u);
        }
        EXPECT_TRUE(monitor->availableDevices(CaptureTypeVideo).empty());
    }
    setRoot(nullptr);
    dlclose(module);
}

} // namespace
