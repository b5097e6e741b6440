#include <atomic>

#include <QDir>

#include <gtest/gtest.h>

#include <grabbase/CaptureUnit.h>
#include <grabbase/ICaptureSettings.h>
#include <grabfactory/CameraMonitor.h>
#include <grabfactory/CaptureFactory.h>

#include "../src/V4L2Camera.h"

using namespace Vorlix;
using namespace Vorlix::CaptuRE;

TEST(V4L2Camera, ListedCamerasOfferNamedModesWithRates)
{
    if (QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty())
        GTEST_SKIP() << "no /dev/video* on this machine";
    const std::vector<RefPtr<ICaptureDevice>> devices = CaptureFactory::Create()->GetDevices();
    for (const RefPtr<ICaptureDevice>& device : devices) {
        EXPECT_FALSE(device->GetID().empty());
        EXPECT_EQ(device->GetSupportedCaptureType(), CaptureTypeVideo);
        for (const RefPtr<ICaptureSettings>& setting : device->GetAvailableSettings(CaptureTypeVideo)) {
            EXPECT_NE(setting->GetDisplayName().find(" x "), std::string::npos);
            EXPECT_NO_THROW((CaptureUnit<ICaptureDevice, ICaptureSettings>(device, setting)));
        }
    }
}

// The settings page lists a camera by its capture type and reads the rates of its modes as camera modes.
TEST(V4L2Camera, IsAVideoDeviceWithCameraModes)
{
    const V4L2::NodeInfo node {"/dev/null", "usb-cam", "Cam", {{640, 480, {{30, 1}, {15, 1}}}}};
    const RefPtr<ICaptureDevice> device = V4L2::MakeDevice(node);
    EXPECT_EQ(device->GetSupportedCaptureType(), CaptureTypeVideo);
    const auto settings = device->GetAvailableSettings(CaptureTypeVideo);
    ASSERT_EQ(settings.size(), 1u);
    const auto* mode = dynamic_cast<const IBrightloomSettings*>(settings.front().get());
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->GetDisplayName(), "640 x 480");
    EXPECT_EQ(mode->GetSupportedFrameRates().size(), 2u);
}

TEST(CameraMonitor, StartsAndStopsWithoutCameras)
{
    std::atomic<int> changes {0};
    {
        Vorlix::CaptuRE::CameraMonitor monitor([&] { ++changes; });
        if (!monitor.IsRunning())
            GTEST_SKIP() << "udev cannot be reached here";
    }
    EXPECT_EQ(changes, 0);
}
