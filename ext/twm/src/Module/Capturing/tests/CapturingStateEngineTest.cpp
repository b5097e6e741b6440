#include "CapturingStateFixture.h"

#include <Capture/CaptureController.h>
#include <Capture/CaptureGraphBuilder/CaptureGraphBuilders.h>
#include <Capture/CaptureSource/CaptureSourceFactory.h>
#include <Capture/EncoderFactory.h>
#include <Capture/ProjectManager.h>
#include <MuxerFactory/MuxerFactory.h>
#include <SyntheticSources.h>

#include <libTWCaptureSettings/CaptureGeneralSettings.h>
#include <libTWUiWidgets/VideoPreviewWidget.h>
#include <libTWUtilCommon/DeviceListMonitor.h>
#include <libTWUtilCommon/DeviceMonitor.h>

#include <QDirIterator>
#include <QFileInfo>

namespace {

// The state over the real engine, recording the X server's screen into real projects.
class CapturingStateEngine : public CapturingState
{
protected:
    CapturingStateEngine()
    {
        auto general = std::make_shared<Tw::CaptureGeneralSettings>();
        realEngine = std::make_shared<Tw::CaptureController>(
            std::make_shared<Tw::CaptureGraphBuilderFactory>(general, std::make_shared<Tw::MkvMuxerFactory>(),
                std::make_shared<Tw::EncoderFactory>(), std::make_shared<Tw::CaptureSourceFactory>()));
        engineInUse = realEngine;
        context.projectManager = realProjects;
        presetSettings.area = QRect(0, 0, 320, 240);
        presetSettings.video.frameRate = 10;
        presetSettings.effects.showCursor = false;
        windows->uiSettings->SetShowCountdownWindow(false);
    }

    // Bytes of every file the project wrote.
    static qint64 Written(QString const& folder)
    {
        qint64 bytes = 0;
        QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            bytes += QFileInfo(files.next()).size();
        return bytes;
    }

    std::shared_ptr<Tw::CaptureController> realEngine;
    std::shared_ptr<Tw::ProjectManager> realProjects = std::make_shared<Tw::ProjectManager>();
};

TEST_F(CapturingStateEngine, RecordingOfTheScreenIsHandedOverWithItsFiles)
{
    Make();
    ASSERT_TRUE(Record());
    EXPECT_EQ(states.back(), State::CaptureStarted);
    state->OnCountdownStarted();
    state->OnCountdownTimeout();
    KW_TRY_VERIFY(realEngine->IsCapturing());
    KW_TRY_VERIFY(realEngine->GetCaptureDuration() > 1'000'000);

    Hotkey(Vorlix::TW::Hotkey::CAPTURE_PAUSE_RESUME);
    EXPECT_TRUE(realEngine->IsPaused());
    Hotkey(Vorlix::TW::Hotkey::CAPTURE_PAUSE_RESUME);
    EXPECT_FALSE(realEngine->IsPaused());

    state->StopCapture();
    EXPECT_FALSE(realEngine->IsCapturing());
    ASSERT_NE(handler.handedOver, nullptr);
    EXPECT_GT(Written(QString::fromStdString(handler.handedOver->GetPath().string())), 0);
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(CapturingStateEngine, SilentStartWhoseCameraFailsRecordsWithoutItSilently)
{
    Tw::Synthetic::SyntheticCamera::Options options;
    options.start = Tw::Synthetic::SyntheticCamera::Start::Fail;
    Vorlix::RefPtr<Tw::Synthetic::SyntheticCamera> camera(new Tw::Synthetic::SyntheticCamera(options));
    Vorlix::RefPtr<Vorlix::CaptuRE::DeviceListMonitor> devices(new Vorlix::CaptuRE::DeviceListMonitor);
    devices->AddDevice(camera);
    context.deviceMonitor = std::make_shared<Tw::DeviceMonitor>(devices);
    presetSettings.webCamera.enabled = true;
    presetSettings.webCamera.uid = options.id;
    presetSettings.webCamera.resolution = {640, 480};

    Make();
    ASSERT_TRUE(Record(true));
    state->OnCountdownStarted();
    state->OnCountdownTimeout();
    KW_TRY_VERIFY(realEngine->IsCapturing());
    EXPECT_GE(camera->SessionsMade(), 1);
    state->StopCapture();
    EXPECT_TRUE(boxes.Records().empty());
    ASSERT_NE(handler.handedOver, nullptr);
    EXPECT_GT(Written(QString::fromStdString(handler.handedOver->GetPath().string())), 0);
}

TEST_F(CapturingStateEngine, CameraPicturesReachTheRecordPanelUntilTheCameraIsPulled)
{
    Tw::Synthetic::SyntheticCamera::Options options;
    options.paced = true;
    Vorlix::RefPtr<Tw::Synthetic::SyntheticCamera> camera(new Tw::Synthetic::SyntheticCamera(options));
    Vorlix::RefPtr<Vorlix::CaptuRE::DeviceListMonitor> devices(new Vorlix::CaptuRE::DeviceListMonitor);
    devices->AddDevice(camera);
    context.deviceMonitor = std::make_shared<Tw::DeviceMonitor>(devices);
    presetSettings.webCamera.enabled = true;
    presetSettings.webCamera.uid = options.id;
    presetSettings.webCamera.resolution = {640, 480};

    Make();
    ASSERT_TRUE(Record());
    state->OnCountdownStarted();
    state->OnCountdownTimeout();
    KW_TRY_VERIFY(realEngine->IsCapturing());
    auto* preview = controller->GetVideoRecordPanel()->findChild<Tw::UI::VideoPreviewWidget*>("webCameraPreview");
    ASSERT_NE(preview, nullptr);
    auto centre = [preview] {
        const QImage image = preview->CurrentImage();
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    };
    KW_TRY_COMPARE(centre(), QColor(128, 128, 128));

    // Pulled out while recording: the box, then the recording goes on without the camera.
    boxes.Answer(QMessageBox::Yes);
    devices->RemoveDevice(camera);
    KW_TRY_COMPARE(boxes.Records().size(), std::size_t(1));
    EXPECT_EQ(boxes.Records().front().text, "Long message about camera disconnected");
    KW_TRY_VERIFY(!centre().isValid());
    EXPECT_TRUE(realEngine->IsCapturing());
    EXPECT_FALSE(realEngine->IsPaused());

    state->StopCapture();
    ASSERT_NE(handler.handedOver, nullptr);
    EXPECT_GT(Written(QString::fromStdString(handler.handedOver->GetPath().string())), 0);
}

} // namespace
