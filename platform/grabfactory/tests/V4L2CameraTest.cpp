#include <atomic>

#include <QDir>

#include <gtest/gtest.h>

#include <grabbase/CaptureUnit.h>
#include <grabbase/ICaptureSettings.h>
#include <grabfactory/CameraMonitor.h>
#include <grabfactory/CaptureFactory.h>

using namespace Vorlix;
using namespace Vorlix::CaptuRE;

TEST(V4L2Camera, ListedCamerasOfferNamedModesWithRates)
{
    if (QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty())
        GTEST_SKIP() << "no /dev/video* on this machine";
    const std::vector<RefPtr<ICaptureDevice>> devices = CaptureFactory::Create()->GetDevices();
    for (const RefPtr<ICaptureDevice>& device : devices) {
        EXPECT_FALSE(device->GetID().empty());
        for (const RefPtr<ICaptureSettings>& setting : device->GetAvailableSettings(CaptureTypeVideo)) {
            EXPECT_NE(setting->GetDisplayName().find(" x "), std::string::npos);
            EXPECT_NO_THROW(CaptureUnit(device, setting));
        }
    }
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
