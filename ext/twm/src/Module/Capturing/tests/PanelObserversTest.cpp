#include "Module/Capturing/CameraObserver.h"
#include "Module/Capturing/UI/VideoPanel/tests/PanelFixture.h"

#include <SyntheticSources.h>

#include <libApplication/AlertResponder.h>
#include <libTWCaptureSettings/CaptureWebCameraSettings.h>
#include <libTWUtilCommon/DeviceListMonitor.h>
#include <libTWUtilCommon/DeviceMonitor.h>

#include <QToolButton>

#include <gtest/gtest.h>

using namespace Vorlix;
using namespace Vorlix::TW::Module::Capturing;
using Tarnwell::CaptureWebCameraSettings;
using Tarnwell::Synthetic::SyntheticCamera;

// The configuring panel itself, not a fake, under the camera observer: its button and the settings
// follow each other through the connections the observer makes by signal name.
TEST(PanelObservers, TheCameraButtonAndTheSettingsFollowEachOther)
{
    RefPtr<CaptuRE::DeviceListMonitor> list {new CaptuRE::DeviceListMonitor};
    SyntheticCamera::Options options;
    options.id = "cam-a";
    options.modes = {{"640 x 480", {{30, 1}}}};
    list->AddDevice(RefPtr<CaptuRE::ICaptureDevice>(new SyntheticCamera(options)));
    auto monitor = std::make_shared<Tarnwell::DeviceMonitor>(list);
    auto settings = std::make_shared<CaptureWebCameraSettings>();
    CameraObserver observer(monitor, settings);
    App::AlertResponder alerts;

    VideoPanelTest::PanelParts parts;
    auto panel = parts.Make();
    observer.SetVideoPanel(panel.get());
    auto* button = panel->findChild<QToolButton*>("webCameraButton");
    ASSERT_NE(button, nullptr);

    button->setChecked(true);
    EXPECT_TRUE(settings->IsWebCameraEnabled());
    EXPECT_EQ(settings->GetWebCameraUid(), "cam-a");
    settings->SetWebCameraEnabled(false);
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(alerts.Records().empty());
}
