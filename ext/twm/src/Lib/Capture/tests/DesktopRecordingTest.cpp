#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <libVorlixAudIO/AudioDeviceManager.h>
#include <testsupport/PulseDaemon.h>
#include <testsupport/Tone.h>
#include <testsupport/XServer.h>

#include "Capture/CaptureController.h"
#include "Capture/CaptureGraphBuilder/CaptureGraphBuilders.h"
#include "Capture/CaptureSource/CaptureSourceFactory.h"
#include "Capture/EncoderFactory.h"
#include "Capture/FolderProject.h"
#include "Capture/PipHelper.h"
#include "MuxerFactory/MuxerFactory.h"
#include "RecordedFiles.h"
#include "SyncPattern.h"
#include "SyntheticSources.h"

// Last: the X headers define macros that clash with names above.
#include <X11/Xlib.h>

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using Klipwerk::Test::PulseDaemon;
using Klipwerk::Test::XServer;

// Whole recordings of the desktop through the real controller, builders and source factory: a private
// X server for the screen, a private sound server for the system sound, the synthetic camera device.
namespace {

const QSize ScreenSize(640, 480);

void recordFor(CaptureController& controller, long long us)
{
    controller.StartCapture();
    while (controller.GetCaptureDuration() < us)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    controller.StopCapture();
}

struct StreamProbe
{
    QString type;
    QString codec;
    int width = 0;
    int height = 0;
    int frames = 0;
    double start = 0;
};

std::vector<StreamProbe> streamsOf(const QString& path)
{
    std::vector<StreamProbe> streams;
    for (const QJsonValue& value : CaptureTest::probeFile(path)["streams"].toArray()) {
        const QJsonObject stream = value.toObject();
        streams.push_back({stream["codec_type"].toString(), stream["codec_name"].toString(), stream["width"].toInt(),
            stream["height"].toInt(), stream["nb_read_frames"].toString().toInt(),
            stream["start_time"].toString().toDouble()});
    }
    return streams;
}

// One decoded picture from the middle of the file as BGRA.
QByteArray middleFrame(const QString& path, QSize size)
{
    const QByteArray all = CaptureTest::decodeFile(path, {"-map", "0:v", "-f", "rawvideo", "-pix_fmt", "bgra"});
    const int frameBytes = size.width() * size.height() * 4;
    const int count = all.size() / frameBytes;
    return count ? all.mid((count / 2) * frameBytes, frameBytes) : QByteArray();
}

std::array<int, 3> rgbAt(const QByteArray& frame, QSize size, QPoint at)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(frame.constData()) + 4 * (at.y() * size.width() + at.x());
    return {p[2], p[1], p[0]};
}

void expectNear(const std::array<int, 3>& rgb, const std::array<int, 3>& expected, const char* what)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(rgb[c], expected[c], 6) << what << " channel " << c;
}

std::vector<float> monoSamples(const QString& path, int rate)
{
    const QByteArray decoded
        = CaptureTest::decodeFile(path, {"-map", "0:a", "-f", "f32le", "-ac", "1", "-ar", QString::number(rate)});
    std::vector<float> samples(static_cast<std::size_t>(decoded.size()) / sizeof(float));
    std::memcpy(samples.data(), decoded.constData(), samples.size() * sizeof(float));
    return samples;
}

// The system's builders and sources, writing Matroska.
std::shared_ptr<CaptureGraphBuilderFactory> builders(StreamsWriteMode mode)
{
    auto general = std::make_shared<CaptureGeneralSettings>();
    general->SetStreamsWriteMode(mode);
    return std::make_shared<CaptureGraphBuilderFactory>(general, std::make_shared<MkvMuxerFactory>(),
        std::make_shared<EncoderFactory>(), std::make_shared<CaptureSourceFactory>());
}

// A private X server and sound server for one test.
class PrivateDesk : public ::testing::Test
{
protected:
    void StartServers(const PulseDaemon::Options& options)
    {
        KW_START_XSERVER(server);
        if (!PulseDaemon::isInstalled())
            GTEST_SKIP() << "pulseaudio is not installed";
        ASSERT_TRUE(daemon.start(options)) << daemon.error().toStdString();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { AudIO::AudioDeviceManager::Uninitialize(); }

    XServer server {ScreenSize};
    PulseDaemon daemon;
    QTemporaryDir dir;
};

// A red screen, the null sink's monitor playing a 1 kHz tone, and a paced grey camera.
class DesktopRecording : public PrivateDesk, public ::testing::WithParamInterface<StreamsWriteMode>
{
protected:
    void SetUp() override
    {
        PulseDaemon::Options options;
        options.frequency = 1000;
        StartServers(options);
        if (IsSkipped() || HasFatalFailure())
            return;
        server.showWindow(QRect(QPoint(0, 0), ScreenSize), QColor(255, 0, 0));
        server.moveMouse(QPoint(ScreenSize.width() - 1, ScreenSize.height() - 1));
    }
};

} // namespace

// Screen and system sound go to "primary"; the camera is either the corner picture of that file or
// the "pip" file of its own.
TEST_P(DesktopRecording, ScreenSystemSoundAndCameraGiveTheFilesOfTheWriteMode)
{
    const StreamsWriteMode mode = GetParam();
    const AudIO::AudioDeviceInfo monitor = CaptureTest::waitForInput(daemon.monitorName().toStdString());
    ASSERT_TRUE(monitor.IsValid());
    Synthetic::SyntheticCamera::Options cameraOptions;
    cameraOptions.modes = {{"320 x 240", {{15, 1}}}};
    cameraOptions.paced = true;
    SP<Synthetic::SyntheticCamera> camera(new Synthetic::SyntheticCamera(cameraOptions));

    auto project = std::make_shared<FolderProject>(ioPath(dir.path().toStdString()), "mkv");
    CaptureController controller(builders(mode));
    CaptureSettings settings;
    settings.video.frameRate = 10;
    settings.effects.showCursor = false;
    settings.audio.quality = 5;
    settings.webCamera.enabled = true;
    settings.webCamera.resolution = {320, 240};
    settings.webCamera.fps = 15;
    settings.webCamera.pos = PipLowerRight;
    settings.webCamera.size = 20;
    Provider cameraInput(camera);
    cameraInput.name = "Camera";
    controller.Initialize(project, settings,
        {Provider(QRect(QPoint(0, 0), ScreenSize)), Provider(AudioDeviceInfoEx(monitor, DeviceType::SystemAudio), 1.0),
            cameraInput});
    recordFor(controller, 2000000);

    const QString primary = QString::fromStdString(project->GetOutputPath(IProject::VideoOutput, "primary").string());
    const QString pip = QString::fromStdString(project->GetOutputPath(IProject::VideoOutput, "pip").string());
    const std::vector<StreamProbe> streams = streamsOf(primary);
    ASSERT_EQ(streams.size(), 2u) << primary.toStdString();
    EXPECT_EQ(streams[0].type, "video");
    EXPECT_EQ(streams[0].codec, "h264");
    EXPECT_EQ(QSize(streams[0].width, streams[0].height), ScreenSize);
    EXPECT_NEAR(streams[0].frames, 20, 3);
    EXPECT_EQ(streams[1].codec, "aac");
    const std::vector<float> sound = monoSamples(primary, 44100);
    ASSERT_GT(sound.size(), 44100u);
    EXPECT_GT(Klipwerk::Test::toneEnergy(sound, 44100, 1000), 100 * Klipwerk::Test::toneEnergy(sound, 44100, 700));

    const QByteArray screen = middleFrame(primary, ScreenSize);
    ASSERT_FALSE(screen.isEmpty());
    expectNear(rgbAt(screen, ScreenSize, QPoint(100, 100)), {255, 0, 0}, "screen");
    const QRect corner = PipHelper::CalculatePipRect(ScreenSize, QSize(320, 240), 0.2, PipLowerRight);
    if (mode == MixedStreams) {
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        expectNear(rgbAt(screen, ScreenSize, corner.center()), {128, 128, 128}, "corner picture");
        expectNear(rgbAt(screen, ScreenSize, corner.topLeft() - QPoint(4, 4)), {255, 0, 0}, "beside the corner");
    } else {
        expectNear(rgbAt(screen, ScreenSize, corner.center()), {255, 0, 0}, "no corner picture");
        const std::vector<StreamProbe> cameraStreams = streamsOf(pip);
        ASSERT_EQ(cameraStreams.size(), 1u) << pip.toStdString();
        EXPECT_EQ(cameraStreams[0].codec, "h264");
        EXPECT_EQ(QSize(cameraStreams[0].width, cameraStreams[0].height), QSize(320, 240));
        EXPECT_NEAR(cameraStreams[0].frames, 30, 5);
        const QByteArray picture = middleFrame(pip, QSize(320, 240));
        ASSERT_FALSE(picture.isEmpty());
        expectNear(rgbAt(picture, QSize(320, 240), QPoint(160, 120)), {128, 128, 128}, "camera");
    }
}

INSTANTIATE_TEST_SUITE_P(WriteModes, DesktopRecording, ::testing::Values(MixedStreams, SeparateStreams),
    [](const ::testing::TestParamInfo<StreamsWriteMode>& info) {
        return std::string(info.param == MixedStreams ? "Mixed" : "Separate");
    });

// A black screen and a silent sink, for the pattern.
class DesktopSync : public PrivateDesk
{
protected:
    void SetUp() override
    {
        PulseDaemon::Options options;
        options.toneInput = false;
        StartServers(options);
    }
};

// The sound of a flash is where its picture is: the picture's time line is read from the painted
// time code, the sound's from the beeps' onsets, and over a dozen beeps (less the first two) their mean
// distance stays within 20 ms.
TEST_F(DesktopSync, BeepsAndFlashesOfAScreenRecordingStayTogether)
{
    const AudIO::AudioDeviceInfo monitor = CaptureTest::waitForInput(daemon.monitorName().toStdString());
    ASSERT_TRUE(monitor.IsValid());
    const unsigned long window = server.showWindow(QRect(QPoint(0, 0), ScreenSize), QColor(0, 0, 0));
    server.moveMouse(QPoint(ScreenSize.width() - 1, ScreenSize.height() - 1));
    Synthetic::SyncPattern pattern(server.display(), window, daemon.options().sinkName, {});
    ASSERT_TRUE(pattern.isReady());

    auto project = std::make_shared<FolderProject>(ioPath(dir.path().toStdString()), "mkv");
    CaptureController controller(builders(MixedStreams));
    CaptureSettings settings;
    settings.video.frameRate = 30;
    settings.effects.showCursor = false;
    settings.audio.quality = 5;
    controller.Initialize(project, settings,
        {Provider(QRect(QPoint(0, 0), ScreenSize)), Provider(AudioDeviceInfoEx(monitor, DeviceType::SystemAudio), 1.0)});
    pattern.start();
    recordFor(controller, 14500000);
    pattern.stop();

    const Synthetic::SyncMeasurement sync = Synthetic::MeasureSync(
        QString::fromStdString(project->GetOutputPath(IProject::VideoOutput, "primary").string()), pattern.bursts());
    ASSERT_TRUE(sync.error.isEmpty()) << sync.error.toStdString();
    EXPECT_GT(sync.frames, 300);
    EXPECT_GE(sync.flashes, 10);
    ASSERT_GE(sync.matched, 10) << "beeps handed over: " << pattern.bursts().size();
    std::printf("A/V offset over %d beeps: mean %.1f ms (sound later than picture), drift %.3f ms/s\n", sync.matched,
        sync.offsetMs, sync.driftMsPerSecond);
    RecordProperty("offset_ms", std::to_string(sync.offsetMs));
    RecordProperty("drift_ms_per_s", std::to_string(sync.driftMsPerSecond));
    EXPECT_LE(std::fabs(sync.offsetMs), 20.0);
}

// The thread that drives the recording (the program's GUI thread) is held up 200 ms of every second,
// computing or, as a window raised under a window manager does, holding the X server from everybody. The
// file still has a frame for every frame interval, each stamped later than the one before and none
// more than half an interval later than due.
TEST_F(DesktopSync, AGuiThreadHeldUpNowAndThenLeavesTheFramesInStep)
{
    struct Case
    {
        const char* name;
        bool holdsTheServer;
    };
    const Case cases[] = {{"computing", false}, {"holding the X server", true}};
    const AudIO::AudioDeviceInfo monitor = CaptureTest::waitForInput(daemon.monitorName().toStdString());
    ASSERT_TRUE(monitor.IsValid());
    server.showWindow(QRect(QPoint(0, 0), ScreenSize), QColor(0, 0, 255));
    Display* display = XOpenDisplay(server.display().toLocal8Bit().constData());
    ASSERT_NE(display, nullptr);
    const int rate = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        auto project = std::make_shared<FolderProject>(ioPath(folder.path().toStdString()), "mkv");
        CaptureController controller(builders(MixedStreams));
        CaptureSettings settings;
        settings.video.frameRate = rate;
        settings.audio.quality = 5;
        controller.Initialize(project, settings,
            {Provider(QRect(QPoint(0, 0), ScreenSize)),
                Provider(AudioDeviceInfoEx(monitor, DeviceType::SystemAudio), 1.0)});
        QTimer holdUp;
        holdUp.setInterval(1000);
        QObject::connect(&holdUp, &QTimer::timeout, [&] {
            if (c.holdsTheServer) {
                XGrabServer(display);
                XSync(display, False);
            }
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 200) { }
            if (c.holdsTheServer) {
                XUngrabServer(display);
                XSync(display, False);
            }
        });
        QEventLoop loop;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (controller.GetCaptureDuration() >= 10000000)
                loop.quit();
        });
        controller.StartCapture();
        holdUp.start();
        watch.start();
        loop.exec();
        holdUp.stop();
        controller.StopCapture();

        const std::vector<double> stamps = Synthetic::VideoPacketTimes(
            QString::fromStdString(project->GetOutputPath(IProject::VideoOutput, "primary").string()));
        ASSERT_GT(stamps.size(), 2u);
        const double length = stamps.back() - stamps.front();
        EXPECT_NEAR(static_cast<double>(stamps.size()), length * rate + 1, 2) << "frames over " << length << " s";
        const std::string wrong = Synthetic::GapsOutOfStep(stamps, rate);
        EXPECT_TRUE(wrong.empty()) << "gaps out of step:" << wrong;
    }
    XCloseDisplay(display);
}
