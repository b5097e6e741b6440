#include <algorithm>
#include <cmath>
#include <sstream>
#include <thread>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <TWIntegration/FormatFile.h>
#include <mediahub/CoreManager.h>
#include <mediahub/MediaFile.h>
#include <procbase/CodecFactoryException.h>

#include "Capture/CaptureController.h"
#include "Capture/CaptureGraphBuilder/CaptureGraphBuilders.h"
#include "Capture/EncoderFactory.h"
#include "Capture/ErrorInfo.h"
#include "Capture/FolderProject.h"
#include "MuxerFactory/MuxerFactory.h"
#include "RecordingSupport.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using namespace Vorlix::Tarnwell::Testing;

namespace {

// The media layer's codecs, less those a test refuses.
class RefusingCodecs final : public RefCountImpl<Proc::ICodecFactory>
{
public:
    explicit RefusingCodecs(std::vector<std::string> refused)
        : m_refused(std::move(refused))
    { }
    std::vector<std::string> GetCodecNames(const std::string& id, bool encoders, bool decoders) const override
    {
        return refused(id) ? std::vector<std::string>() : m_real->GetCodecNames(id, encoders, decoders);
    }
    std::vector<std::string> GetEncoderNames(const std::string& id, const std::string& container) const override
    {
        return refused(id) ? std::vector<std::string>() : m_real->GetEncoderNames(id, container);
    }
    RefPtr<Proc::IStreamVideo> CreateDecoderVideo(const RefPtr<Proc::IStreamRaw>& raw) const override
    {
        return m_real->CreateDecoderVideo(raw);
    }
    RefPtr<Proc::IStreamAudio> CreateDecoderAudio(const RefPtr<Proc::IStreamRaw>& raw) const override
    {
        return m_real->CreateDecoderAudio(raw);
    }

private:
    bool refused(const std::string& id) const
    {
        return std::find(m_refused.begin(), m_refused.end(), id) != m_refused.end();
    }
    std::vector<std::string> m_refused;
    RefPtr<Proc::ICodecFactory> m_real = Core::CoreManager::Instance().GetCodecFactory();
};

struct Probe
{
    std::string videoCodec;
    std::string audioCodec;
    int width = 0;
    int height = 0;
    double duration = 0;
};

Probe probe(const std::string& path)
{
    Probe result;
    const std::string out = commandOutput("ffprobe -v error -show_entries stream=codec_type,codec_name,width,height"
                                          " -show_entries format=duration -of default=noprint_wrappers=1 "
        + Testing::quoted(path) + " 2>/dev/null");
    std::istringstream lines(out);
    std::string line;
    std::string name;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "codec_name")
            name = value;
        else if (key == "codec_type" && value == "video")
            result.videoCodec = name;
        else if (key == "codec_type" && value == "audio")
            result.audioCodec = name;
        else if (key == "width" && value != "N/A")
            result.width = std::stoi(value);
        else if (key == "height" && value != "N/A")
            result.height = std::stoi(value);
        else if (key == "duration" && value != "N/A")
            result.duration = std::stod(value);
    }
    return result;
}

// Keeps the recorded length as the stop begins.
class DurationAtStop : public CaptureControllerObserver
{
public:
    explicit DurationAtStop(const ICaptureInfo& info)
        : m_info(info)
    { }
    void BeforeCaptureStopped(const std::shared_ptr<IProject>&) override { recorded = m_info.GetCaptureDuration(); }
    void OnCaptureError(const std::exception_ptr& error) override { errors.push_back(error); }

    long long recorded = 0;
    std::vector<std::exception_ptr> errors;

private:
    const ICaptureInfo& m_info;
};

void waitRecorded(const ICaptureInfo& info, long long us)
{
    while (info.GetCaptureDuration() < us)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

struct RecordingCase
{
    const char* name;
    const char* container;
    const char* extension;
    StreamsWriteMode mode;
    VideoCodecId codec;
    std::vector<std::string> refused;
    const char* videoCodec;
    const char* audioCodec;
    // The screen's size, the frame size asked for and the picture size in the file.
    QSize screen {640, 480};
    FrameSizeId frameSize = 0;
    QSize picture {640, 480};
};

class Recording : public ::testing::TestWithParam<RecordingCase>
{
protected:
    std::shared_ptr<CaptureGraphBuilderFactory> factoryFor(const RecordingCase& c)
    {
        auto general = std::make_shared<CaptureGeneralSettings>();
        general->SetStreamsWriteMode(c.mode);
        auto muxers = std::make_shared<MuxerFactory>(c.container);
        EncoderFactory::Platform platform;
        platform.container = c.container;
        if (!c.refused.empty())
            platform.codecs = new RefusingCodecs(c.refused);
        auto encoders = std::make_shared<EncoderFactory>(platform);
        return std::make_shared<CaptureGraphBuilderFactory>(
            general, muxers, encoders, std::make_shared<SyntheticSourceFactory>());
    }

    QTemporaryDir dir;
};

} // namespace

// Two seconds of a 640x480 screen at 30 frames a second and 44.1 kHz stereo system audio, through the
// real controller, builders, encoders and muxers: the file has the codecs asked for (or their
// fallbacks), the size, the recorded length and the capture metadata.
TEST_P(Recording, WritesThePicturesAndTheSoundOfTheRecording)
{
    const RecordingCase& c = GetParam();
    ASSERT_TRUE(dir.isValid());
    auto project = std::make_shared<FolderProject>(ioPath(dir.path().toStdString()), c.extension);
    CaptureController controller(factoryFor(c));
    DurationAtStop observer(controller);
    controller.RegisterEventHandler(&observer);

    CaptureSettings settings;
    settings.video.codec = c.codec;
    settings.video.frameRate = 30;
    settings.video.frameSizeId = c.frameSize;
    settings.audio.quality = 5;
    const std::vector<Provider> providers {screenProvider("screen", c.screen.width(), c.screen.height()),
        audioProvider(DeviceType::SystemAudio, "system", "System audio")};
    controller.Initialize(project, settings, providers);
    controller.StartCapture();
    waitRecorded(controller, 2000000);
    controller.StopCapture();
    controller.UnregisterEventHandler(&observer);
    EXPECT_TRUE(observer.errors.empty());

    const std::string path = project->GetOutputPath(IProject::VideoOutput, "primary").string();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    const Probe file = probe(path);
    EXPECT_EQ(file.videoCodec, c.videoCodec);
    EXPECT_EQ(file.audioCodec, c.audioCodec);
    EXPECT_EQ(file.width, c.picture.width());
    EXPECT_EQ(file.height, c.picture.height());
    // A frame, and the audio codec's last packet.
    EXPECT_NEAR(file.duration, observer.recorded / 1e6, 1.0 / 30 + 0.03);

    RefPtr<Proc::IStreamReader> reader = Proc::OpenMediaFile(path);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetFormatFile()->GetVorlixSpecificMetadata(), screenAndSoundMetadata());
}

INSTANTIATE_TEST_SUITE_P(Containers, Recording,
    ::testing::Values(RecordingCase {"MatroskaMixed", "matroska", "mkv", MixedStreams, VideoCodecH264, {}, "h264", "aac"},
        RecordingCase {"MatroskaSeparate", "matroska", "mkv", SeparateStreams, VideoCodecH264, {}, "h264", "aac"},
        RecordingCase {"Mp4Mixed", "mp4", "mp4", MixedStreams, VideoCodecH264, {}, "h264", "aac"},
        RecordingCase {"Mp4Separate", "mp4", "mp4", SeparateStreams, VideoCodecH264, {}, "h264", "aac"},
        RecordingCase {"MatroskaMotionJpeg", "matroska", "mkv", MixedStreams, VideoCodecMJPEG, {}, "mjpeg", "aac"},
        RecordingCase {"Mp4WithoutH264", "mp4", "mp4", MixedStreams, VideoCodecH264, {"h264"}, "mjpeg", "aac"},
        RecordingCase {"MatroskaWithoutAac", "matroska", "mkv", MixedStreams, VideoCodecH264, {"aac"}, "h264",
            "pcm_s16le"},
        // A frame size that keeps odd sides: 4:2:0 pictures are padded by a pixel, not scaled.
        RecordingCase {"Mp4OddSizePadded", "mp4", "mp4", MixedStreams, VideoCodecH264, {}, "h264", "aac", {641, 481}, 5,
            {642, 482}},
        RecordingCase {"MatroskaHalfSize", "matroska", "mkv", MixedStreams, VideoCodecH264, {}, "h264", "aac", {640, 480},
            1, {320, 240}}),
    [](const ::testing::TestParamInfo<RecordingCase>& info) { return std::string(info.param.name); });

// MP4 stores no PCM: with AAC refused there is no audio encoder left, and nothing is written.
TEST(RecordingFailures, AnMp4WithoutAacFailsToInitializeWithTheCodecError)
{
    QTemporaryDir dir;
    auto project = std::make_shared<FolderProject>(ioPath(dir.path().toStdString()), "mp4");
    EncoderFactory::Platform platform;
    platform.container = "mp4";
    platform.codecs = new RefusingCodecs({"aac"});
    auto factory = std::make_shared<CaptureGraphBuilderFactory>(std::make_shared<CaptureGeneralSettings>(),
        std::make_shared<Mp4MuxerFactory>(), std::make_shared<EncoderFactory>(platform),
        std::make_shared<SyntheticSourceFactory>());
    CaptureController controller(factory);
    std::exception_ptr error;
    try {
        controller.Initialize(project, CaptureSettings(),
            {screenProvider("screen", 320, 240), audioProvider(DeviceType::Microphone, "mic", "Mic")});
    } catch (const Proc::CodecFactoryException&) {
        error = std::current_exception();
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(GetErrorInfoFromException(error).type, ErrorInfo::Codec);
    EXPECT_EQ(GetErrorInfoFromException(error).type, 9);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// One second, a one-second pause, one more second: the pause is neither in the file nor in the
// recorded length.
TEST(RecordingPause, APauseIsLeftOutOfTheFileAndTheDuration)
{
    QTemporaryDir dir;
    auto project = std::make_shared<FolderProject>(ioPath(dir.path().toStdString()), "mkv");
    auto factory = std::make_shared<CaptureGraphBuilderFactory>(std::make_shared<CaptureGeneralSettings>(),
        std::make_shared<MkvMuxerFactory>(), std::make_shared<EncoderFactory>(),
        std::make_shared<SyntheticSourceFactory>());
    CaptureController controller(factory);
    DurationAtStop observer(controller);
    controller.RegisterEventHandler(&observer);
    CaptureSettings settings;
    settings.audio.quality = 5;
    controller.Initialize(project, settings,
        {screenProvider("screen", 320, 240), audioProvider(DeviceType::SystemAudio, "system", "System audio")});
    controller.StartCapture();
    waitRecorded(controller, 1000000);
    controller.PauseCapture();
    const long long atPause = controller.GetCaptureDuration();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // Read twice from the clock, the same moment may differ by the microseconds between the reads.
    EXPECT_NEAR(controller.GetCaptureDuration(), atPause, 1000);
    controller.ResumeCapture();
    waitRecorded(controller, 2000000);
    controller.StopCapture();
    controller.UnregisterEventHandler(&observer);

    const Probe file = probe(project->GetOutputPath(IProject::VideoOutput, "primary").string());
    EXPECT_EQ(file.videoCodec, "h264");
    EXPECT_NEAR(file.duration, observer.recorded / 1e6, 1.0 / 30 + 0.03);
}
