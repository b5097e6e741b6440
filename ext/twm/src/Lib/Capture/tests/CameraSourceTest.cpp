#include <gtest/gtest.h>

#include <formatconf/PixFmt.h>
#include <timekit/Clock.h>

#include "Capture/CaptureSource/VideoCameraCaptureSource.h"
#include "SyntheticSources.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using Synthetic::SyntheticCamera;
using CaptuRE::Rational64;

namespace {

CaptureSettings cameraSettings(int width, int height, double fps)
{
    CaptureSettings settings;
    settings.webCamera.resolution.width = width;
    settings.webCamera.resolution.height = height;
    settings.webCamera.fps = fps;
    return settings;
}

} // namespace

TEST(CameraModeChoice, PicksTheNamedSizeAndAnExactRateOrFallsBack)
{
    // As a common USB camera lists itself: sizes in the driver's order, rates fastest first.
    const std::vector<CameraModeListing> usb = {
        {"640 x 480", {{30, 1}, {15, 1}}},
        {"1280 x 720", {{15, 1}, {30000, 1001}}},
        {"320 x 240", {{30, 1}}},
    };
    struct Case
    {
        const char* name;
        std::vector<CameraModeListing> modes;
        QSize requested;
        double rate;
        int mode;
        int rateIndex;
        QSize size;
    };
    const Case cases[] = {
        {"named size, no exact rate: the last", usb, {1280, 720}, 30.0, 1, 1, {1280, 720}},
        {"named size and rate", usb, {640, 480}, 15.0, 0, 1, {640, 480}},
        {"unknown size: the first mode", usb, {1920, 1080}, 30.0, 0, 0, {640, 480}},
        {"unset size", usb, {-1, -1}, 30.0, 0, 0, {640, 480}},
        {"no modes", {}, {640, 480}, 30.0, -1, -1, {}},
        {"a mode without rates", {{"640 x 480", {}}}, {640, 480}, 30.0, 0, -1, {640, 480}},
        {"a name without two numbers", {{"wide", {{30, 1}}}}, {640, 480}, 30.0, 0, 0, {}},
        {"a zero denominator never matches", {{"8 x 8", {{30, 0}, {30, 1}}}}, {8, 8}, 30.0, 0, 1, {8, 8}},
    };
    for (const Case& c : cases) {
        const CameraModeChoice choice = ChooseCameraMode(c.modes, c.requested, c.rate);
        EXPECT_EQ(choice.mode, c.mode) << c.name;
        EXPECT_EQ(choice.rate, c.rateIndex) << c.name;
        EXPECT_EQ(choice.size, c.size) << c.name;
    }
    EXPECT_EQ(ChooseCameraMode(usb, {1280, 720}, 30.0).frameRate, (Rational64 {30000, 1001}));
}

TEST(VideoCameraCaptureSource, OpensTheChosenModeAndRestampsItsFrames)
{
    SyntheticCamera::Options options;
    options.modes = {{"640 x 480", {{30, 1}}}, {"1280 x 720", {{15, 1}, {30000, 1001}}}};
    SP<SyntheticCamera> camera(new SyntheticCamera(options));
    auto clock = std::make_shared<CaptureClock>();
    SP<VideoCameraCaptureSource> source(new VideoCameraCaptureSource(clock));
    EXPECT_EQ(source->GetCapturingRect(), QRect(QPoint(0, 0), QPoint(-2, -2)));

    source->SetSettings(cameraSettings(1280, 720, 30.0), Provider(camera));
    EXPECT_EQ(camera->OpenedMode(), "1280 x 720");
    EXPECT_EQ(camera->OpenedRate(), (Rational64 {30000, 1001}));
    EXPECT_EQ(source->GetCapturingRect(), QRect(0, 0, 1280, 720));
    RefPtr<const Conf::IFormatCodecVideo> format = source->GetFormatCodec();
    EXPECT_EQ(format->GetFrameInfo().width, 1280u);
    EXPECT_EQ(format->GetFrameRate(), 29.0);
    EXPECT_EQ(format->GetPixelFormat(), PixFmt::BGRA);

    camera->Deliver(5000000);
    RefPtr<Proc::IDataVideo> frame = source->Read();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTimeStamp(), -1000000) << "read before the start";
    source->StartCapture();
    camera->Deliver(5000000);
    frame = source->Read();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTimeStamp(), 4900000);
    EXPECT_EQ(frame->GetFrameInfo().width, 1280u);

    // A second configuration opens a new session and reads from its stream.
    source->SetSettings(cameraSettings(640, 480, 30.0), Provider(camera));
    EXPECT_EQ(camera->SessionsMade(), 2);
    EXPECT_EQ(camera->OpenedMode(), "640 x 480");
    camera->Deliver(7000000);
    frame = source->Read();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetFrameInfo().width, 640u);

    source->StopCapture();
    EXPECT_FALSE(source->IsCapturing());
    EXPECT_FALSE(source->Read()) << "the stream ended";
}

TEST(VideoCameraCaptureSource, ACameraThatCannotBeOpenedFailsItsConfiguration)
{
    struct Case
    {
        const char* name;
        SyntheticCamera::Options options;
    };
    SyntheticCamera::Options failing;
    failing.start = SyntheticCamera::Start::Fail;
    SyntheticCamera::Options silent;
    silent.start = SyntheticCamera::Start::Silent;
    SyntheticCamera::Options noModes;
    noModes.modes.clear();
    SyntheticCamera::Options noRates;
    noRates.modes = {{"640 x 480", {}}};
    SyntheticCamera::Options badName;
    badName.modes = {{"640x480", {{30, 1}}}};
    const Case cases[] = {{"session error", failing}, {"never starts (waits 10 s)", silent}, {"no modes", noModes},
        {"no rates", noRates}, {"unparsable mode", badName}};
    for (const Case& c : cases) {
        SP<SyntheticCamera> camera(new SyntheticCamera(c.options));
        SP<VideoCameraCaptureSource> source(new VideoCameraCaptureSource(std::make_shared<CaptureClock>()));
        try {
            source->SetSettings(cameraSettings(640, 480, 30.0), Provider(camera));
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const VideoCameraCaptureSource::VideoCameraCaptureSourceException& error) {
            EXPECT_EQ(error.GetSourceKind(), ICaptureSource::VideoSource) << c.name;
        }
    }
    SP<VideoCameraCaptureSource> source(new VideoCameraCaptureSource(std::make_shared<CaptureClock>()));
    EXPECT_THROW(source->SetSettings(cameraSettings(640, 480, 30.0), Provider()),
        VideoCameraCaptureSource::VideoCameraCaptureSourceException);
}

TEST(CaptureUnit, RefusesAModeTheDeviceDoesNotOffer)
{
    SP<SyntheticCamera> camera(new SyntheticCamera(SyntheticCamera::Options()));
    SP<SyntheticCamera> other(new SyntheticCamera(SyntheticCamera::Options()));
    const RefPtr<CaptuRE::ICaptureSettings> own = camera->GetAvailableSettings(CaptuRE::CaptureTypeVideo).front();
    const RefPtr<CaptuRE::ICaptureSettings> foreign = other->GetAvailableSettings(CaptuRE::CaptureTypeVideo).front();
    EXPECT_NO_THROW((CaptuRE::CaptureUnit<CaptuRE::ICaptureDevice, CaptuRE::ICaptureSettings>(camera, own)));
    EXPECT_NO_THROW((CaptuRE::CaptureUnit<CaptuRE::ICaptureDevice, CaptuRE::ICaptureSettings>(nullptr, foreign)));
    EXPECT_NO_THROW((CaptuRE::CaptureUnit<CaptuRE::ICaptureDevice, CaptuRE::ICaptureSettings>(camera, nullptr)));
    try {
        CaptuRE::CaptureUnit<CaptuRE::ICaptureDevice, CaptuRE::ICaptureSettings>(camera, foreign);
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Incompatible device and settings", 0), 0u);
    }
}
