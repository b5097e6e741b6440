#include <map>

#include <QFileInfo>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <TWIntegration/FormatFile.h>

#include "Capture/CaptureGraphBuilder/CaptureGraphBuilders.h"
#include "Capture/FolderProject.h"
#include "MuxerFactory/MuxerFactory.h"
#include "RecordingSupport.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using namespace Vorlix::Tarnwell::Testing;

namespace {

// Real Matroska muxers, with the files and metadata they were made for written down.
class WatchedMuxers : public IMuxerFactory
{
public:
    RefPtr<Proc::IMuxer> CreateMuxer(const ioPath& path, const std::string& metadata) const override
    {
        files[QFileInfo(QString::fromStdString(path.string())).completeBaseName().toStdString()] = metadata;
        return m_real.CreateMuxer(path, metadata);
    }
    RefPtr<Proc::IMuxer> CreateMuxer(const ioPath& path, const RefPtr<const Conf::IPreset>& preset) const override
    {
        return m_real.CreateMuxer(path, preset);
    }

    mutable std::map<std::string, std::string> files;

private:
    MkvMuxerFactory m_real;
};

// "primary[video:Screen audio:Sys] pip[...]": the files by name, each with its stream descriptions.
std::string layoutOf(const std::map<std::string, std::string>& files)
{
    std::string text;
    for (const auto& [name, metadata] : files) {
        RefPtr<Conf::IFormatFile> format = Conf::IFormatFile::Create();
        format->SetVorlixSpecificMetadata(metadata);
        if (!text.empty())
            text += " ";
        text += name + "[";
        bool first = true;
        for (const FormatFile::StreamInfo& info : FormatFile::GetStreamInfo(format)) {
            text += (first ? "" : " ") + std::string(info.type == FormatFile::StreamInfo::Audio ? "audio:" : "video:")
                + info.name + (info.group == name ? "" : "@" + info.group);
            first = false;
        }
        text += "]";
    }
    return text;
}

const Provider screen = screenProvider("Screen", 320, 240);
const Provider screen2 = screenProvider("Screen2", 320, 240);
const Provider screen3 = screenProvider("Screen3", 320, 240);
const Provider camera = cameraProvider("cam-uid", "Cam");
const Provider systemAudio = audioProvider(DeviceType::SystemAudio, "sys", "Sys");
const Provider systemAudio2 = audioProvider(DeviceType::SystemAudio, "sys2", "Sys2");
// Named as the camera: its own microphone.
const Provider cameraMic = audioProvider(DeviceType::Microphone, "cam-mic", "Cam");
const Provider otherMic = audioProvider(DeviceType::Microphone, "mic", "Mic");
const Provider otherMic2 = audioProvider(DeviceType::Microphone, "mic2", "Mic2");

struct BuilderCase
{
    const char* name;
    StreamsWriteMode mode;
    std::vector<Provider> providers;
    const char* layout;
    // The sources the controller starts.
    std::size_t sources;
};

class GraphBuilders : public ::testing::TestWithParam<BuilderCase>
{ };

} // namespace

TEST_P(GraphBuilders, GroupTheInputsIntoFiles)
{
    const BuilderCase& c = GetParam();
    QTemporaryDir dir;
    auto muxers = std::make_shared<WatchedMuxers>();
    auto general = std::make_shared<CaptureGeneralSettings>();
    general->SetStreamsWriteMode(c.mode);
    auto sources = std::make_shared<SyntheticSourceFactory>();
    CaptureGraphBuilderFactory factory(general, muxers, std::make_shared<EncoderFactory>(), sources);
    FolderProject project(ioPath(dir.path().toStdString()), "mkv");

    CaptureSettings settings;
    auto clock = std::make_shared<CaptureClock>();
    const std::shared_ptr<ICaptureClock> sharedClock = clock;
    CaptureSourceRegistry registry;
    const ICaptureSourceFactory::Context sourceContext {settings, sharedClock, registry};
    ICaptureGraphBuilder::Context context {&project, &c.providers, nullptr, &sourceContext};
    std::shared_ptr<ICaptureGraphBuilder> builder = factory.CreateGraphBuilder();
    builder->BuildCaptureGraph(context);

    EXPECT_EQ(layoutOf(muxers->files), c.layout);
    EXPECT_EQ(builder->GetStreamProcessorList().size(), muxers->files.size());
    EXPECT_EQ(builder->GetCaptureSourceList().size(), c.sources);
    builder->Cleanup();
    EXPECT_TRUE(builder->GetCaptureSourceList().empty());
    EXPECT_TRUE(builder->GetStreamProcessorList().empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, GraphBuilders,
    ::testing::Values(
        BuilderCase {"SeparateScreenCameraAndTheirAudio", SeparateStreams, {screen, camera, systemAudio, cameraMic},
            "pip[video:Cam audio:Cam] primary[video:Screen audio:Sys]", 4},
        BuilderCase {"SeparateFurtherMicrophoneGoesToOther", SeparateStreams,
            {screen, camera, systemAudio, cameraMic, otherMic},
            "other[audio:Mic] pip[video:Cam audio:Cam] primary[video:Screen audio:Sys]", 5},
        BuilderCase {"SeparateSecondScreenTakesNoMicrophone", SeparateStreams, {screen, screen2, cameraMic},
            "other[audio:Cam] pip[video:Screen2] primary[video:Screen]", 3},
        BuilderCase {"SeparateRepeatedInputOnceAndThirdVideoDropped", SeparateStreams,
            {screen, screen, camera, screen3}, "pip[video:Cam] primary[video:Screen]", 2},
        BuilderCase {"SeparateTwoSystemAudiosMixed", SeparateStreams, {screen, systemAudio, systemAudio2},
            "primary[video:Screen audio:Sys+Sys2]", 2},
        BuilderCase {"SeparateCameraAloneIsPrimary", SeparateStreams, {camera, cameraMic},
            "other[audio:Cam] primary[video:Cam]", 2},
        BuilderCase {"SeparateWithoutVideo", SeparateStreams, {systemAudio, otherMic, otherMic2},
            "other[audio:Mic+Mic2] primary[audio:Sys]", 2},
        BuilderCase {"MixedThreeVideosMakeNoVideoStream", MixedStreams, {screen, screen2, screen3, otherMic},
            "primary[video:Screen+Screen2+Screen3 audio:Mic]", 1},
        BuilderCase {"MixedThreeMicrophonesMakeNoAudioStream", MixedStreams, {screen, otherMic, otherMic2, cameraMic},
            "primary[video:Screen audio:Mic+Mic2+Cam]", 1},
        BuilderCase {"MixedFirstVideoIsTheMainPicture", MixedStreams, {camera, screen, systemAudio, otherMic},
            "primary[video:Cam+Screen audio:Sys+Mic]", 3}),
    [](const ::testing::TestParamInfo<BuilderCase>& info) { return std::string(info.param.name); });

TEST(GraphBuilderValidation, RefusesAnEmptyListAndAnInputWithoutType)
{
    QTemporaryDir dir;
    CaptureGraphBuilderFactory factory(std::make_shared<CaptureGeneralSettings>(), std::make_shared<MkvMuxerFactory>(),
        std::make_shared<EncoderFactory>(), std::make_shared<SyntheticSourceFactory>());
    FolderProject project(ioPath(dir.path().toStdString()), "mkv");
    CaptureSettings settings;
    const std::shared_ptr<ICaptureClock> clock = std::make_shared<CaptureClock>();
    CaptureSourceRegistry registry;
    const ICaptureSourceFactory::Context sourceContext {settings, clock, registry};
    const struct
    {
        std::vector<Provider> providers;
        const char* message;
    } cases[] = {{{}, "Empty providers list!"}, {{screen, Provider()}, "Device type is not specified!"}};
    for (const auto& c : cases) {
        for (const auto& builder : {factory.CreateMixedGraphBuilder(), factory.CreateTwxGraphBuilder(),
                 factory.CreateSeparateGraphBuilder()}) {
            ICaptureGraphBuilder::Context context {&project, &c.providers, nullptr, &sourceContext};
            try {
                builder->BuildCaptureGraph(context);
                ADD_FAILURE() << "no failure for " << c.message;
            } catch (const std::logic_error& e) {
                EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.message).size()), c.message);
            }
        }
    }
    // Every builder is new, and all share the factory's media creator.
    EXPECT_NE(factory.CreateGraphBuilder(), factory.CreateGraphBuilder());
    ASSERT_TRUE(factory.GetMediaCreator());
}
