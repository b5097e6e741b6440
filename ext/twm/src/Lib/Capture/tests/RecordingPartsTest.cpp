#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <formatconf/ExportTags.h>
#include <formatconf/IFormatCodecVideo.h>
#include <libTWUtilCommon/DeviceListMonitor.h>
#include <libTWUtilCommon/DeviceMonitor.h>
#include <procbase/CodecFactoryException.h>
#include <procbase/ProcessingError.h>

#include "Capture/CaptureGraphBuilder/CaptureGraphBuilders.h"
#include "Capture/CaptureMonitor.h"
#include "Capture/EncoderFactory.h"
#include "Capture/MediaCreator.h"
#include "Capture/PipHelper.h"
#include <TWIntegration/FormatFile.h>
#include "MuxerFactory/MuxerFactory.h"
#include "RecordingSupport.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using namespace Vorlix::Tarnwell::Testing;
namespace Tags = Vorlix::Conf::ExportTags;

namespace {

SP<Synthetic::FrameGenerator> framesOf(unsigned width, unsigned height, bool paced = true)
{
    Synthetic::FrameGenerator::Options options;
    options.width = width;
    options.height = height;
    options.paced = paced;
    return new Synthetic::FrameGenerator(std::make_shared<CaptureClock>(), options);
}

QSize sizeOf(const SP<Proc::IStreamVideo>& stream)
{
    const Conf::FrameInfo info = stream->GetFormatCodec()->GetFrameInfo();
    return QSize(static_cast<int>(info.width), static_cast<int>(info.height));
}

} // namespace

TEST(MediaCreatorResize, ScalesHalvesAndEvensTheFrameSize)
{
    MediaCreator creator(std::make_shared<MkvMuxerFactory>(), std::make_shared<EncoderFactory>(),
        std::make_shared<SyntheticSourceFactory>());
    const struct
    {
        unsigned width, height;
        double scale;
        FrameSizeId id;
        QSize expected;
        bool filtered;
    } cases[] = {
        {2880, 1800, 0.5, 0, {1440, 900}, true},
        {2880, 1800, 0.5, 1, {720, 450}, true},
        {2880, 1800, 0.5, 2, {360, 224}, true},
        {1001, 601, 1.0, 0, {1000, 600}, true},
        {1001, 601, 1.0, 5, {1001, 601}, true},
        {40, 20, 1.0, 2, {40, 20}, false},
    };
    for (const auto& c : cases) {
        SP<Proc::IStreamVideo> input = framesOf(c.width, c.height);
        // Method 7 is out of range and goes to the resizer as 0.
        for (const ResizeMethod method : {0, 4, 7}) {
            SP<Proc::IStreamVideo> output = creator.ApplyResizeFilter(input, c.id, c.scale, method);
            EXPECT_EQ(sizeOf(output), c.expected) << c.width << "x" << c.height << " id " << c.id;
            EXPECT_EQ(output != input, c.filtered);
        }
    }
}

TEST(PictureInPicture, PlacesTheCameraInItsCornerOnEvenCoordinates)
{
    const struct
    {
        QSize main, camera;
        double scale;
        std::int32_t position;
        QRect expected;
    } cases[] = {
        {{1920, 1080}, {640, 480}, 0.2, PipUpperRight, {1632, 0, 288, 216}},
        {{1366, 768}, {640, 480}, 0.2, PipLowerLeft, {0, 616, 204, 153}},
        {{2880, 1800}, {1280, 720}, 0.2, PipLowerRight, {2240, 1440, 640, 360}},
        {{1920, 1080}, {640, 480}, 0.2, 7, {0, 0, 288, 216}},
        {{1920, 1080}, {500, 500}, 0.25, PipUpperLeft, {0, 0, 270, 270}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PipHelper::CalculatePipRect(c.main, c.camera, c.scale, static_cast<PIPWebCamPos>(c.position)), c.expected);
}

// The rectangle passes the bottom edge by a row: the camera is clipped, the picture keeps its size.
TEST(PictureInPicture, MixesACameraThatPassesTheEdgeIntoTheMainPicture)
{
    SP<Synthetic::FrameGenerator> screen = framesOf(1366, 768, false);
    SP<Synthetic::FrameGenerator> camera = framesOf(640, 480, false);
    // Scales under 0.01 fall back to 1.0 and 0.2.
    SP<Proc::IStreamVideo> mixed = PipHelper::CreateMixedStream(screen, 0, camera, 0, PipLowerLeft);
    screen->StartCapture();
    camera->StartCapture();
    for (int i = 0; i < 3; ++i) {
        RefPtr<Proc::IDataVideo> frame = mixed->Read();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetFrameInfo().width, 1366u);
        EXPECT_EQ(frame->GetFrameInfo().height, 768u);
    }
    screen->StopCapture();
    camera->StopCapture();
}

namespace {

// Codec availability and encoder creation as a test decides, with every question written down.
struct CodecScript
{
    std::vector<std::string> unavailable;
    std::vector<std::string> failing;
    std::vector<std::string> log;
};

class ScriptedCodecs final : public RefCountImpl<Proc::ICodecFactory>
{
public:
    explicit ScriptedCodecs(CodecScript& script)
        : m_script(script)
    { }
    std::vector<std::string> GetCodecNames(const std::string& id, bool, bool) const override { return names(id); }
    std::vector<std::string> GetEncoderNames(const std::string& id, const std::string&) const override
    {
        m_script.log.push_back("check " + id);
        return names(id);
    }
    RefPtr<Proc::IStreamVideo> CreateDecoderVideo(const RefPtr<Proc::IStreamRaw>&) const override { return nullptr; }
    RefPtr<Proc::IStreamAudio> CreateDecoderAudio(const RefPtr<Proc::IStreamRaw>&) const override { return nullptr; }

private:
    std::vector<std::string> names(const std::string& id) const
    {
        const auto& out = m_script.unavailable;
        return std::find(out.begin(), out.end(), id) == out.end() ? std::vector<std::string> {id} : std::vector<std::string>();
    }
    CodecScript& m_script;
};

class ScriptedEncoded final : public RefCountImpl<Proc::IEncodedStream>
{
public:
    explicit ScriptedEncoded(Core::Property settings)
        : m_settings(std::move(settings))
    { }
    std::string GetType() const override { return "scripted"; }
    Core::Property GetSettings() const override { return m_settings; }

private:
    Core::Property m_settings;
};

class ScriptedEncoders final : public RefCountImpl<Proc::IEncoderFactory>
{
public:
    explicit ScriptedEncoders(CodecScript& script)
        : m_script(script)
    { }
    RefPtr<Proc::IEncodedStream> CreateEncoderVideo(const RefPtr<Proc::IStreamVideo>&, const Core::Property& s) const override
    {
        return create(s);
    }
    RefPtr<Proc::IEncodedStream> CreateEncoderAudio(const RefPtr<Proc::IStreamAudio>&, const Core::Property& s) const override
    {
        return create(s);
    }
    bool HasEncoder(const std::string&) const override { return true; }

private:
    RefPtr<Proc::IEncodedStream> create(const Core::Property& settings) const
    {
        const std::string id = settings.FindChild(Conf::IFormatCodec::TAG_CODEC_ID)->GetString().value_or("");
        m_script.log.push_back("create " + id);
        const auto& failing = m_script.failing;
        if (std::find(failing.begin(), failing.end(), id) != failing.end())
            VORLIX_THROW(Proc::ProcessingError, "cannot open " + id);
        return new ScriptedEncoded(settings);
    }
    CodecScript& m_script;
};

std::string codecOf(const RefPtr<Proc::IEncodedStream>& stream)
{
    return stream->GetSettings().FindChild(Conf::IFormatCodec::TAG_CODEC_ID)->GetString().value_or("");
}

EncoderFactory scriptedFactory(CodecScript& script)
{
    EncoderFactory::Platform platform;
    platform.codecs = new ScriptedCodecs(script);
    platform.encoders = new ScriptedEncoders(script);
    return EncoderFactory(platform);
}

} // namespace

TEST(EncoderFactoryChoice, FallsBackThroughTheCodecsInOrder)
{
    SP<Proc::IStreamVideo> video = framesOf(64, 16);
    const struct
    {
        VideoCodecId requested;
        std::vector<std::string> unavailable, failing, log;
        const char* result;
    } cases[] = {
        {VideoCodecMJPEG, {"mjpeg"}, {}, {"check mjpeg", "check h264", "create h264"}, "h264"},
        {VideoCodecH264, {}, {"h264"}, {"check h264", "create h264", "check h264", "create h264", "check mjpeg", "create mjpeg"},
            "mjpeg"},
        {VideoCodecH264, {}, {}, {"check h264", "create h264"}, "h264"},
        {VideoCodecH264, {"h264"}, {"mjpeg"}, {"check h264", "check h264", "check mjpeg", "create mjpeg"}, nullptr},
    };
    for (const auto& c : cases) {
        CodecScript script {c.unavailable, c.failing, {}};
        EncoderFactory factory = scriptedFactory(script);
        if (c.result) {
            EXPECT_EQ(codecOf(factory.CreateVideoEncoder(video, {c.requested, 0})), c.result);
        } else {
            // The failure of the last try, Motion JPEG's creation, reaches the caller.
            EXPECT_THROW(factory.CreateVideoEncoder(video, {c.requested, 0}), Proc::ProcessingError);
        }
        EXPECT_EQ(script.log, c.log);
    }

    CodecScript noneAtAll {{"h264", "mjpeg"}, {}, {}};
    EncoderFactory none = scriptedFactory(noneAtAll);
    try {
        none.CreateVideoEncoder(video, {VideoCodecH264, 0});
        FAIL() << "created";
    } catch (const Proc::CodecFactoryException& e) {
        EXPECT_EQ(e.transcodingCode(), Proc::CodecUnavailable);
        EXPECT_EQ(e.description(), "Can't create encoder. All implementations disabled.");
    }

    CodecScript noAac {{"aac"}, {}, {}};
    EncoderFactory audio = scriptedFactory(noAac);
    RefPtr<Proc::IEncodedStream> pcm = audio.CreateAudioEncoder(nullptr);
    EXPECT_EQ(codecOf(pcm), "pcm_s16le");
    EXPECT_EQ(pcm->GetSettings().FindChild(Conf::IFormatCodec::TAG_BITRATE)->GetInt(), 256000);
    EXPECT_EQ(pcm->GetSettings().FindChild(Tags::TAG_LIVE)->GetBool(), true);
}

TEST(EncoderFactoryChoice, DerivesTheQualityAndTheH264Parameters)
{
    SP<Proc::IStreamVideo> video = framesOf(64, 16);
    const std::pair<int, long long> qualities[] = {{0, 14}, {5, 4}, {-5, 24}, {9, 4}, {-9, 24}};
    for (const auto& [quality, q] : qualities) {
        EXPECT_EQ(EncoderFactory::QualityValue(quality), q);
        for (const VideoCodecId codec : {VideoCodecH264, VideoCodecMJPEG}) {
            CodecScript script;
            EncoderFactory factory = scriptedFactory(script);
            const Core::Property settings = factory.CreateVideoEncoder(video, {codec, quality})->GetSettings();
            const Core::Property* options = settings.FindChild(Tags::TAG_CODEC_OPTIONS_ENCODE);
            ASSERT_TRUE(options);
            EXPECT_EQ(options->FindChild(Tags::TAG_QUALITY)->GetInt(), q);
            EXPECT_EQ(settings.FindChild(Tags::TAG_GLOBAL_HEADER)->GetBool(), true);
            if (codec == VideoCodecH264) {
                EXPECT_EQ(options->FindChild(Tags::TAG_PRESET)->GetString(), "ultrafast");
                EXPECT_EQ(options->FindChild(Tags::TAG_PROFILE)->GetString(), "baseline");
                EXPECT_EQ(options->FindChild(Tags::TAG_MAX_I_FRAME_INTERVAL)->GetInt(), 25);
                EXPECT_EQ(options->FindChild(Tags::TAG_MAX_B_FRAME_SEQUENCE)->GetInt(), 0);
            }
        }
    }
}

namespace {

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(WebcamMicrophone, MatchesByNameUidFieldsOrASharedUsbDevice)
{
    // A camera and its microphone on one USB device, another microphone on a second one, and the
    // board's sound card.
    QTemporaryDir root;
    const QString devices = root.path() + "/devices/pci0000:00/0000:00:14.0/usb1";
    touch(devices + "/1-2/idVendor");
    QDir().mkpath(devices + "/1-2/1-2:1.0/video4linux/video0");
    QDir().mkpath(devices + "/1-2/1-2:1.3/sound/card2");
    touch(devices + "/1-3/idVendor");
    QDir().mkpath(devices + "/1-3/1-3:1.0/sound/card3");
    QDir().mkpath(root.path() + "/devices/pci0000:00/0000:00:1f.3/sound/card0");
    QDir().mkpath(root.path() + "/class/video4linux");
    ASSERT_TRUE(QFile::link("../../devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/video4linux/video0",
        root.path() + "/class/video4linux/video0"));

    DeviceTopology topology;
    topology.sysfsRoot = root.path().toStdString();
    topology.audioSysfsPath = [](const std::string& uid) -> std::string {
        if (uid == "alsa_input.usb-cam")
            return "/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.3/sound/card2";
        if (uid == "alsa_input.usb-other")
            return "/devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/sound/card3";
        if (uid == "alsa_input.pci")
            return "/devices/pci0000:00/0000:00:1f.3/sound/card0";
        if (uid == "escape")
            return "/../../../etc";
        return "";
    };
    const Provider camera = cameraProvider("/dev/video0", "HD Camera");
    const Provider macCamera = cameraProvider("0x14200000046d0825", "HD Camera");
    const struct
    {
        Provider microphone;
        Provider camera;
        bool expected;
    } cases[] = {
        {audioProvider(DeviceType::Microphone, "x", "HD Camera"), camera, true},
        {audioProvider(DeviceType::Microphone, "a:b:HD Camera:d:e", "Mic"), macCamera, true},
        {audioProvider(DeviceType::Microphone, "a:b:c:14200000:e", "Mic"), macCamera, true},
        {audioProvider(DeviceType::Microphone, "a:b:c:99999999:e", "Mic"), macCamera, false},
        {audioProvider(DeviceType::Microphone, "a:HD Camera", "Mic"), macCamera, false},
        {audioProvider(DeviceType::SystemAudio, "x", "HD Camera"), camera, false},
        {audioProvider(DeviceType::Microphone, "x", "HD Camera"), screenProvider("HD Camera", 10, 10), false},
        {audioProvider(DeviceType::Microphone, "alsa_input.usb-cam", "USB Audio"), camera, true},
        {audioProvider(DeviceType::Microphone, "alsa_input.usb-other", "USB Audio"), camera, false},
        {audioProvider(DeviceType::Microphone, "alsa_input.pci", "Built-in"), camera, false},
        {audioProvider(DeviceType::Microphone, "unknown", "USB Audio"), camera, false},
        {audioProvider(DeviceType::Microphone, "escape", "USB Audio"), camera, false},
        {audioProvider(DeviceType::Microphone, "alsa_input.usb-cam", "USB Audio"), cameraProvider("/dev/video9", "C"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TwxStreamCaptureGraphBuilder::IsMicrophoneFromWebcam(c.microphone, c.camera, topology), c.expected)
            << c.microphone.uid << " / " << c.camera.uid;
}

namespace {

class Device final : public RefCountImpl<CaptuRE::ICaptureDevice>
{
public:
    explicit Device(std::string id)
        : m_id(std::move(id))
    { }
    std::string GetID() const override { return m_id; }
    std::string GetDisplayName() const override { return "Camera " + m_id; }
    std::string GetImplName() const override { return "test"; }

private:
    std::string m_id;
};

class MonitorObserver : public ICaptureMonitorObserver
{
public:
    void OnOverflowDrive() override { ++overflows; }
    void OnDeviceDisconnect() override { ++disconnects; }
    int overflows = 0;
    int disconnects = 0;
};

} // namespace

TEST(CaptureMonitorWatch, ReportsTheFullDriveOnceAndOnlyAWatchedCameraLeaving)
{
    RefPtr<CaptuRE::DeviceListMonitor> devices(new CaptuRE::DeviceListMonitor());
    const struct
    {
        long long available;
        int overflows;
    } cases[] = {{100000000, 1}, {100000001, 0}, {99999999, 1}};
    for (const auto& c : cases) {
        CaptureMonitor monitor(std::make_shared<DeviceMonitor>(devices), BasicSize<long long, std::ratio<1, 1>>(100000000));
        MonitorObserver observer;
        monitor.RegisterEventHandler(&observer);
        monitor.SetFreeSpaceQuery([&](const ioPath&) { return c.available; });
        // Harmless before the start.
        monitor.StopMonitoring();
        monitor.StartMonitoring({cameraProvider("cam-1", "Cam")}, ioPath("/tmp/project/project.twp"));
        monitor.CheckFreeSpace();
        monitor.CheckFreeSpace();
        EXPECT_EQ(observer.overflows, c.overflows) << c.available;
        monitor.UnregisterEventHandler(&observer);
    }

    CaptureMonitor monitor(std::make_shared<DeviceMonitor>(devices), BasicSize<long long, std::ratio<1, 1>>(0));
    MonitorObserver observer;
    monitor.RegisterEventHandler(&observer);
    monitor.SetFreeSpaceQuery([](const ioPath&) { return 1LL << 40; });
    RefPtr<CaptuRE::ICaptureDevice> watched(new Device("cam-1"));
    RefPtr<CaptuRE::ICaptureDevice> other(new Device("cam-2"));
    devices->AddDevice(watched);
    devices->AddDevice(other);
    monitor.StartMonitoring({cameraProvider("cam-1", "Cam"), screenProvider("cam-2", 10, 10)}, ioPath("/tmp/p.twp"));
    devices->RemoveDevice(other);
    EXPECT_EQ(observer.disconnects, 0);
    devices->RemoveDevice(watched);
    EXPECT_EQ(observer.disconnects, 1);
    devices->AddDevice(watched);
    monitor.StopMonitoring();
    devices->RemoveDevice(watched);
    EXPECT_EQ(observer.disconnects, 1);
    monitor.UnregisterEventHandler(&observer);
}

namespace {

// The media layer's muxer factory as the recording muxers see it: the format descriptions asked for.
class FormatWatcher final : public RefCountImpl<Proc::IMuxerFactory>
{
public:
    RefPtr<Proc::IMuxer> CreateMuxer(const RefPtr<Conf::IFormatFile>& format, const RefPtr<Proc::IDataOutput>& output) const override
    {
        formats.push_back(format);
        outputs.push_back(output);
        return nullptr;
    }
    bool HasMuxer(const std::string&) const override { return true; }

    mutable std::vector<RefPtr<Conf::IFormatFile>> formats;
    mutable std::vector<RefPtr<Proc::IDataOutput>> outputs;
};

} // namespace

TEST(RecordingMuxers, StoreTheContainerAndTheMetadataByteForByte)
{
    RefPtr<FormatWatcher> watcher(new FormatWatcher());
    MuxerFactory::Platform platform;
    platform.muxers = watcher;
    const std::string metadata = std::string("{\"twmp\":\"\xc3\xa4\"}\n", 14);
    for (const char* container : {"matroska", "mp4"}) {
        MuxerFactory factory(container, platform);
        factory.CreateMuxer(ioPath("/tmp/a.out"), metadata);
        factory.CreateMuxer(ioPath("/tmp/a.out"), std::string());
    }
    ASSERT_EQ(watcher->formats.size(), 4u);
    const char* containers[] = {"matroska", "matroska", "mp4", "mp4"};
    for (std::size_t i = 0; i < 4; ++i) {
        const Core::Property tree = watcher->formats[i]->GetProperty();
        EXPECT_EQ(tree.FindChild(Conf::IFormatFile::TAG_CONTAINER)->GetString(), containers[i]);
        EXPECT_EQ(watcher->formats[i]->GetVorlixSpecificMetadata(), i % 2 ? std::string() : metadata);
        // An empty text is stored all the same.
        EXPECT_TRUE(tree.HasChild(Conf::IFormatFile::TAG_VORLIX_SPECIFIC));
    }
    // Each call has an output of its own, even for one path.
    EXPECT_NE(watcher->outputs[0], watcher->outputs[1]);
    EXPECT_EQ(watcher->outputs[0]->GetPath(), "/tmp/a.out");
    EXPECT_EQ(MkvMuxerFactory().GetContainer(), "matroska");
    EXPECT_EQ(Mp4MuxerFactory().GetContainer(), "mp4");
    EXPECT_EQ(MuxerFactory().GetContainer(), "");
}

namespace {

class RecordedMetadata : public IMuxerFactory
{
public:
    RefPtr<Proc::IMuxer> CreateMuxer(const ioPath& path, const std::string& metadata) const override
    {
        files.emplace_back(path.string(), metadata);
        return nullptr;
    }
    RefPtr<Proc::IMuxer> CreateMuxer(const ioPath&, const RefPtr<const Conf::IPreset>&) const override { return nullptr; }
    mutable std::vector<std::pair<std::string, std::string>> files;
};

class OneFileProject : public IProject
{
public:
    explicit OneFileProject(bool shared)
        : m_shared(shared)
    { }
    ioPath GetPath() const override { return "/tmp/p/project.twp"; }
    ioPath GetOutputPath(OutputKind kind, const std::string& group) const override
    {
        return "/tmp/p/" + group + (m_shared || kind == VideoOutput ? ".mkv" : ".m4a");
    }
    std::int64_t GetSize() const override { return 0; }
    void Remove(bool) override { }

private:
    bool m_shared;
};

std::vector<FormatFile::StreamInfo> infosOf(const std::string& metadata)
{
    RefPtr<Conf::IFormatFile> format = Conf::IFormatFile::Create();
    format->SetVorlixSpecificMetadata(metadata);
    return FormatFile::GetStreamInfo(format);
}

} // namespace

TEST(MediaCreatorRecords, DescribeTheStreamsOfEachFile)
{
    auto muxers = std::make_shared<RecordedMetadata>();
    MediaCreator creator(muxers, std::make_shared<EncoderFactory>(), std::make_shared<SyntheticSourceFactory>());
    CaptureSettings settings;
    settings.webCamera.pos = PipLowerLeft;
    settings.webCamera.size = 20;
    const std::shared_ptr<ICaptureClock> clock = std::make_shared<CaptureClock>();
    CaptureSourceRegistry registry;
    const ICaptureSourceFactory::Context context {settings, clock, registry};
    Provider camera = cameraProvider("cam", "Cam");
    camera.scaleFactor = 1.5;
    const std::vector<Provider> mics {audioProvider(DeviceType::Microphone, "e", ""),
        audioProvider(DeviceType::Microphone, "a", "Mic A"), audioProvider(DeviceType::Microphone, "b", "Mic B")};

    for (const bool shared : {true, false}) {
        muxers->files.clear();
        OneFileProject project(shared);
        std::vector<MediaCreator::Media> media;
        creator.CreateMedia(media, project, "pip", {camera}, {mics[1]}, context);
        creator.CreateMedia(media, project, "primary", {camera}, mics, context);
        ASSERT_EQ(media.size(), shared ? 2u : 4u);
        creator.CreateMuxers(media);
        const std::vector<FormatFile::StreamInfo> pip = infosOf(muxers->files[0].second);
        ASSERT_EQ(pip.size(), shared ? 2u : 1u);
        EXPECT_EQ(pip[0].pipPosition, "BottomLeft");
        EXPECT_DOUBLE_EQ(pip[0].pipScale, 0.2);
        EXPECT_DOUBLE_EQ(pip[0].scaleFactor, 1.5);
        const std::vector<FormatFile::StreamInfo> primary = infosOf(muxers->files[shared ? 1 : 2].second);
        ASSERT_GE(primary.size(), 1u);
        EXPECT_EQ(primary[0].pipPosition, "");
        // Three microphones make no stream, but their description stays.
        const FormatFile::StreamInfo sound = shared ? primary.back() : infosOf(muxers->files[3].second).back();
        EXPECT_EQ(sound.name, "Mic A+Mic B");
        EXPECT_EQ(sound.type, FormatFile::StreamInfo::Audio);
        EXPECT_EQ(media.back().streams.size(), shared ? 1u : 0u);
    }
}
