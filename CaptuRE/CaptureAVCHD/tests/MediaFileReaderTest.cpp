#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <corebase/Exception.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/IFormatFile.h>
#include <mediaclient/ClientAPI.h>
#include <mediahub/CoreManager.h>
#include <mediahub/FakeStream.h>
#include <procbase/ProcessingError.h>
#include <testsupport/LogLines.h>

#include "MediaFileReader.h"
#include "MediaServices.h"
#include "Recordings.h"
#include "StreamSplitterSimple.h"

using namespace Vorlix;
using namespace Vorlix::CaptuRE;
using namespace Vorlix::CaptuRE::AVCHD;
using Klipwerk::Test::LogLines;
namespace Reader = Vorlix::CaptuRE::AVCHD::Details;

namespace {

using AudioProvider = RefPtr<IStreamProviderSplitter<Proc::IStreamAudio>>;
using VideoProvider = RefPtr<IStreamProviderSplitter<Proc::IStreamVideo>>;

class Observable final : public RefCountImpl<ICaptureSessionObservable>
{
public:
    ~Observable() override = default;
};

class Errors final : public ICaptureSessionObserver
{
public:
    void captureStarted(const ICaptureSessionObservable*, const RefPtr<IStreamProvider<Proc::IStreamAudio>>&,
        const RefPtr<IStreamProvider<Proc::IStreamVideo>>&) override
    { }
    void handleError(const ICaptureSessionObservable* from, ErrorType type) override
    {
        EXPECT_EQ(from, source);
        types.push_back(type);
    }
    void captureStopped(const ICaptureSessionObservable*) override { }

    const ICaptureSessionObservable* source = nullptr;
    std::vector<int> types;
};

// The mean second difference down the luma columns: high where the two fields of a moving picture
// are woven together, low once they are made one picture.
double combing(const Proc::IDataVideo& frame)
{
    const Conf::FrameInfo size = frame.GetFrameInfo();
    const std::uint8_t* luma = frame.GetPlaneData(0);
    const int stride = frame.GetLineSize(0);
    double sum = 0;
    for (unsigned row = 1; row + 1 < size.height; ++row)
        for (unsigned column = 0; column < size.width; ++column) {
            const int above = luma[(row - 1) * stride + column];
            const int here = luma[row * stride + column];
            const int below = luma[(row + 1) * stride + column];
            sum += std::abs(2 * here - above - below);
        }
    return sum / (static_cast<double>(size.width) * (size.height - 2));
}

template <class Stream> RefPtr<StreamDataOf<Stream>> nth(Stream& stream, int index)
{
    RefPtr<StreamDataOf<Stream>> data;
    for (int i = 0; i <= index; ++i)
        data = stream.Read();
    return data;
}

class ReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = CamcorderTest::recording().toStdString();
        ASSERT_FALSE(file.empty());
        errors.source = &observable;
        observable.RegisterEventHandler(&errors);
    }

    std::string file;
    Observable observable;
    Errors errors;
    TaskStateFlag running {TaskState::Running};
};

TEST_F(ReaderTest, RecordingGivesProgressivePicturesAndSoundAtItsRate)
{
    LogLines log;
    AudioProvider audio;
    VideoProvider video;
    ASSERT_TRUE(GetStreams(file, &audio, &video, &observable, running));
    ASSERT_TRUE(audio);
    ASSERT_TRUE(video);
    EXPECT_TRUE(errors.types.empty());
    EXPECT_FALSE(video->IsFake());
    // The descriptions of a recording are complete: nothing is logged about its streams.
    EXPECT_EQ(log.count(google::GLOG_ERROR, "FormatCodec of stream["), 0);

    const RefPtr<Proc::IStreamVideo> pictures = video->GetStream(PREVIEWER, nullptr);
    ASSERT_TRUE(pictures);
    for (const char* name : {"", "timeline", PREVIEWER})
        EXPECT_EQ(video->GetStream(name, nullptr), pictures) << name;

    // The same picture decoded without the filter shows the woven fields.
    const Proc::ICodecFactory& codecs = *Core::CoreManager::Instance().GetCodecFactory();
    const RefPtr<Proc::IStreamReader> source = ClientAPI::OpenSource(file);
    const RefPtr<Proc::IStreamVideo> woven = codecs.CreateDecoderVideo(source->GetStream(0));
    ASSERT_TRUE(woven);
    const RefPtr<Proc::IDataVideo> ours = nth(*pictures, 10);
    const RefPtr<Proc::IDataVideo> reference = nth(*woven, 10);
    ASSERT_TRUE(ours);
    ASSERT_TRUE(reference);
    EXPECT_EQ(ours->GetFrameInfo().width, 1440u);
    EXPECT_EQ(ours->GetFrameInfo().height, 1080u);
    EXPECT_EQ(ours->GetTimeStamp(), reference->GetTimeStamp());
    EXPECT_LT(combing(*ours) * 2, combing(*reference));

    const RefPtr<Proc::IStreamAudio> sound = audio->GetStream("", nullptr);
    ASSERT_TRUE(sound);
    const RefPtr<Proc::IDataAudio> block = sound->Read();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetSampleInfo().GetFrequency(), 48000);
    EXPECT_GT(block->GetSampleCount(), 0u);

    // Ending the provider ends the stream it hands out.
    video->Terminate();
    EXPECT_TRUE(pictures->IsTerminated());
}

TEST_F(ReaderTest, OfTwoVideoStreamsTheFirstIsTaken)
{
    const std::string two = CamcorderTest::twoVideoStreams().toStdString();
    ASSERT_FALSE(two.empty());
    VideoProvider video;
    ASSERT_TRUE(GetStreams(two, nullptr, &video, &observable, running));
    ASSERT_TRUE(video);
    const RefPtr<Proc::IDataVideo> picture = video->GetStream("", nullptr)->Read();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetFrameInfo().width, 1440u);
}

TEST_F(ReaderTest, StreamsOfOtherKindsOnlyGiveTrueAndNoProvider)
{
    const std::string subtitles = CamcorderTest::subtitlesOnly().toStdString();
    ASSERT_FALSE(subtitles.empty());
    AudioProvider audio;
    VideoProvider video;
    EXPECT_TRUE(GetStreams(subtitles, &audio, &video, &observable, running));
    EXPECT_FALSE(audio);
    EXPECT_FALSE(video);
    EXPECT_TRUE(errors.types.empty());
}

// Counts the decoders the reader asks the media layer for.
struct CountingLayer
{
    CountingLayer()
        : media(Reader::MediaLayer())
    {
        auto video = media.decodeVideo;
        auto audio = media.decodeAudio;
        auto open = media.openSource;
        media.decodeVideo = [this, video](const RefPtr<Proc::IStreamRaw>& raw) {
            ++videoDecoders;
            return video(raw);
        };
        media.decodeAudio = [this, audio](const RefPtr<Proc::IStreamRaw>& raw) {
            ++audioDecoders;
            return audio(raw);
        };
        media.openSource = [this, open](const std::string& path) {
            ++opened;
            return open(path);
        };
    }

    Reader::MediaServices media;
    int opened = 0;
    int videoDecoders = 0;
    int audioDecoders = 0;
};

TEST_F(ReaderTest, OnlyWantedAndEmptyOutputsAreBuilt)
{
    const VideoProvider heldVideo = StreamSplitterSimple<Proc::IStreamVideo>::Create(nullptr);
    struct Case
    {
        const char* name;
        bool wantAudio;
        bool wantVideo;
        bool videoHeld;
        int audioDecoders;
        int videoDecoders;
    };
    for (const Case& c : std::vector<Case> {
             {"audio only", true, false, false, 1, 0},
             {"video only", false, true, false, 0, 1},
             {"video already there", true, true, true, 1, 0},
         }) {
        SCOPED_TRACE(c.name);
        CountingLayer layer;
        AudioProvider audio;
        VideoProvider video = c.videoHeld ? heldVideo : nullptr;
        ASSERT_TRUE(Reader::GetStreams(
            layer.media, file, c.wantAudio ? &audio : nullptr, c.wantVideo ? &video : nullptr, &observable, running));
        EXPECT_EQ(layer.audioDecoders, c.audioDecoders);
        EXPECT_EQ(layer.videoDecoders, c.videoDecoders);
        EXPECT_EQ(static_cast<bool>(audio), c.wantAudio);
        EXPECT_EQ(static_cast<bool>(video), c.wantVideo);
        if (c.videoHeld) {
            EXPECT_EQ(video, heldVideo);
        }
    }
}

TEST_F(ReaderTest, CancelRequestedGivesFalse)
{
    // Before anything is opened.
    {
        CountingLayer layer;
        TaskStateFlag cancel {TaskState::CancelRequested};
        VideoProvider video;
        EXPECT_FALSE(Reader::GetStreams(layer.media, file, nullptr, &video, &observable, cancel));
        EXPECT_EQ(layer.opened, 0);
        EXPECT_FALSE(video);
        EXPECT_FALSE(GetStreams(file, nullptr, &video, &observable, cancel));
        EXPECT_FALSE(ReadFirstPicture(file, cancel));
    }
    // While the file opens: no stream is decoded.
    {
        CountingLayer layer;
        TaskStateFlag state {TaskState::Running};
        auto open = layer.media.openSource;
        layer.media.openSource = [&state, open](const std::string& path) {
            state = TaskState::CancelRequested;
            return open(path);
        };
        VideoProvider video;
        EXPECT_FALSE(Reader::GetStreams(layer.media, file, nullptr, &video, &observable, state));
        EXPECT_EQ(layer.videoDecoders, 0);
    }
    EXPECT_TRUE(errors.types.empty());
}

// A raw stream of the media layer under another description.
class Redescribed final : public RefCountImpl<Proc::IStreamRaw>
{
public:
    Redescribed(RefPtr<Proc::IStreamRaw> inner, RefPtr<const Conf::IFormatCodec> description)
        : inner(std::move(inner))
        , m_description(std::move(description))
    { }

    int GetMediaType() const override { return inner->GetMediaType(); }
    RefPtr<const Conf::IFormatCodec> GetFormatCodec() const override { return m_description; }
    int GetIndex() const override { return inner->GetIndex(); }
    void Initialize(const Core::Property& settings) override { inner->Initialize(settings); }
    Core::Property GetSettings() const override { return inner->GetSettings(); }
    long long GetDuration() const override { return inner->GetDuration(); }
    long long GetPosition() override { return inner->GetPosition(); }
    RefPtr<Proc::IData> ReadStream() override { return inner->ReadStream(); }
    void RequestSeek(long long time, const RefPtr<IStream>& context) override { inner->RequestSeek(time, context); }
    void DoSeek() override { inner->DoSeek(); }
    bool GetSeekResult() override { return inner->GetSeekResult(); }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return m_description; }
    Core::Property GetStatistic() override { return inner->GetStatistic(); }
    void Terminate() override { inner->Terminate(); }
    bool IsTerminated() const override { return inner->IsTerminated(); }
    void ReleaseInternalData() override { inner->ReleaseInternalData(); }

    const RefPtr<Proc::IStreamRaw> inner;

private:
    ~Redescribed() override = default;
    const RefPtr<const Conf::IFormatCodec> m_description;
};

// A source of the media layer whose descriptions a test edits.
class RedescribedSource final : public RefCountImpl<Proc::IStreamReader>
{
public:
    using Edit = std::function<void(Core::Property& file, std::vector<Core::Property>& streams)>;

    RedescribedSource(const RefPtr<Proc::IStreamReader>& inner, const Edit& edit)
        : m_inner(inner)
    {
        Core::Property fileTree = inner->GetFormatFile()->GetProperty();
        std::vector<Core::Property> trees;
        for (int i = 0; i < inner->GetStreamCount(); ++i)
            trees.push_back(inner->GetStream(i)->GetFormatCodec()->GetProperty());
        edit(fileTree, trees);
        RefPtr<Conf::IFormatFile> format = Conf::IFormatFile::Create();
        format->SetProperty(fileTree);
        m_format = format;
        for (int i = 0; i < inner->GetStreamCount(); ++i) {
            const RefPtr<Proc::IStreamRaw> raw = inner->GetStream(i);
            RefPtr<Conf::IFormatCodec> description;
            if (raw->GetMediaType() == Proc::IStreamRaw::MediaAudio)
                description = Conf::IFormatCodecAudio::Create();
            else
                description = Conf::IFormatCodecVideo::Create();
            description->SetProperty(trees[static_cast<size_t>(i)]);
            m_streams.push_back(new Redescribed(raw, description));
        }
    }

    long long GetDuration() const override { return m_inner->GetDuration(); }
    RefPtr<const Conf::IFormatFile> GetFormatFile() const override { return m_format; }
    int GetStreamCount() const override { return static_cast<int>(m_streams.size()); }
    RefPtr<Proc::IStreamRaw> GetStream(int index) const override { return m_streams.at(static_cast<size_t>(index)); }

private:
    ~RedescribedSource() override = default;
    const RefPtr<Proc::IStreamReader> m_inner;
    RefPtr<const Conf::IFormatFile> m_format;
    std::vector<RefPtr<Proc::IStreamRaw>> m_streams;
};

RefPtr<Proc::IStreamRaw> unwrapped(const RefPtr<Proc::IStreamRaw>& raw)
{
    const auto* redescribed = dynamic_cast<const Redescribed*>(raw.get());
    return redescribed ? redescribed->inner : raw;
}

// The media layer over the recording with edited descriptions; the real decoders and filter.
Reader::MediaServices redescribedLayer(const RedescribedSource::Edit& edit)
{
    Reader::MediaServices media = Reader::MediaLayer();
    media.openSource = [edit](const std::string& path) -> RefPtr<Proc::IStreamReader> {
        return new RedescribedSource(ClientAPI::OpenSource(path), edit);
    };
    auto video = media.decodeVideo;
    auto audio = media.decodeAudio;
    media.decodeVideo = [video](const RefPtr<Proc::IStreamRaw>& raw) { return video(unwrapped(raw)); };
    media.decodeAudio = [audio](const RefPtr<Proc::IStreamRaw>& raw) { return audio(unwrapped(raw)); };
    return media;
}

TEST_F(ReaderTest, IncompleteDescriptionsAreLoggedAndTheirStreamsStillRead)
{
    struct Case
    {
        const char* name;
        RedescribedSource::Edit edit;
        std::string logged;
        bool videoBuilt;
    };
    const std::string prefix = "FormatCodec of stream[0] in source[" + file + "]";
    for (const Case& c : std::vector<Case> {
             {"no frame rate", [](Core::Property&, std::vector<Core::Property>& s) { s[0].RemoveChild("fps"); },
                 prefix + " does not contain requred parameter[fps]", true},
             {"no bit rate first",
                 [](Core::Property&, std::vector<Core::Property>& s) {
                     s[0].RemoveChild("fps");
                     s[0].RemoveChild("bitrate");
                 },
                 prefix + " does not contain requred parameter[bitrate]", true},
             {"another name", [](Core::Property&, std::vector<Core::Property>& s) { s[0].SetName("picture"); },
                 prefix + " does not contain requred parameter[video]", true},
             {"no codec", [](Core::Property&, std::vector<Core::Property>& s) { s[0].RemoveChild("codec_id"); },
                 prefix + " does not exist.", false},
         }) {
        SCOPED_TRACE(c.name);
        LogLines log;
        AudioProvider audio;
        VideoProvider video;
        EXPECT_TRUE(Reader::GetStreams(redescribedLayer(c.edit), file, &audio, &video, &observable, running));
        EXPECT_EQ(static_cast<bool>(video), c.videoBuilt);
        EXPECT_TRUE(audio);
        EXPECT_EQ(log.count(c.videoBuilt ? google::GLOG_ERROR : google::GLOG_WARNING, c.logged), 1);
        EXPECT_EQ(log.count(google::GLOG_ERROR, prefix), c.videoBuilt ? 1 : 0);
        if (video) {
            EXPECT_TRUE(video->GetStream("", nullptr)->Read());
        }
    }
    EXPECT_TRUE(errors.types.empty());
}

TEST_F(ReaderTest, FileDescriptionWithoutContainerIsNoRecording)
{
    const std::string prefix = "FormatFile in source[" + file + "] does not contain requred parameter[";
    struct Case
    {
        const char* name;
        RedescribedSource::Edit edit;
        std::string tag;
    };
    for (const Case& c : std::vector<Case> {
             {"no container", [](Core::Property&f, std::vector<Core::Property>&) { f.RemoveChild("container"); },
                 "container"},
             {"another name", [](Core::Property&f, std::vector<Core::Property>&) { f.SetName("folder"); }, "file"},
         }) {
        SCOPED_TRACE(c.name);
        errors.types.clear();
        LogLines log;
        AudioProvider audio;
        VideoProvider video;
        EXPECT_FALSE(Reader::GetStreams(redescribedLayer(c.edit), file, &audio, &video, &observable, running));
        EXPECT_FALSE(audio);
        EXPECT_FALSE(video);
        EXPECT_EQ(log.count(google::GLOG_ERROR, prefix + c.tag + "]"), 1);
        EXPECT_EQ(errors.types, std::vector<int> {ICaptureSessionObserver::ErrorStream});
    }
}

TEST_F(ReaderTest, FailuresOfTheMediaLayer)
{
    const auto fails = [](const RefPtr<Proc::IStreamRaw>&) -> std::nullptr_t {
        VORLIX_THROW(Proc::ProcessingError, "no decoder here");
    };
    struct Case
    {
        const char* name;
        std::function<void(Reader::MediaServices&)> change;
        bool result;
        std::string logged;
        bool audioBuilt;
        bool videoBuilt;
        std::vector<int> reported;
    };
    for (const Case& c :
        std::vector<Case> {
            {"video decoder throws", [&](Reader::MediaServices& m) { m.decodeVideo = fails; }, true,
                "Failed to create video stream, error info: no decoder here", true, false,
                {ICaptureSessionObserver::ErrorStream}},
            {"audio decoder throws", [&](Reader::MediaServices& m) { m.decodeAudio = fails; }, true,
                "Failed to create audio stream, error info: no decoder here", false, true,
                {ICaptureSessionObserver::ErrorStream}},
            {"no deinterlacing",
                [](Reader::MediaServices& m) {
                    m.deinterlace = [](const RefPtr<Proc::IStreamVideo>&) { return RefPtr<Proc::IStreamVideo>(); };
                },
                true, "Video stream corrupted.", true, false, {}},
            {"no audio decoder",
                [](Reader::MediaServices& m) {
                    m.decodeAudio = [](const RefPtr<Proc::IStreamRaw>&) { return RefPtr<Proc::IStreamAudio>(); };
                },
                true, "Audio stream corrupted.", false, true, {}},
            {"no filter factory", [](Reader::MediaServices& m) { m.deinterlace = nullptr; }, true, "", true, false, {}},
            {"source cannot open",
                [](Reader::MediaServices& m) {
                    m.openSource = [](const std::string&) -> RefPtr<Proc::IStreamReader> {
                        VORLIX_THROW(Proc::ProcessingError, "unreadable");
                    };
                },
                false, "Error while openning file: ", false, false, {}},
        }) {
        SCOPED_TRACE(c.name);
        errors.types.clear();
        Reader::MediaServices media = Reader::MediaLayer();
        c.change(media);
        LogLines log;
        AudioProvider audio;
        VideoProvider video;
        EXPECT_EQ(Reader::GetStreams(media, file, &audio, &video, &observable, running), c.result);
        EXPECT_EQ(static_cast<bool>(audio), c.audioBuilt);
        EXPECT_EQ(static_cast<bool>(video), c.videoBuilt);
        if (!c.logged.empty()) {
            EXPECT_EQ(log.count(google::GLOG_ERROR, c.logged), 1);
        }
        EXPECT_EQ(errors.types, c.reported);
    }

    // A path that is no file, through the media layer itself.
    LogLines log;
    VideoProvider video;
    EXPECT_FALSE(GetStreams(file + ".missing", nullptr, &video, nullptr, running));
    EXPECT_EQ(log.count(google::GLOG_ERROR, "Error while openning file: "), 1);
}

TEST_F(ReaderTest, FirstPicture)
{
    const RefPtr<Proc::IDataVideo> picture = ReadFirstPicture(file, running);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetFrameInfo().width, 1440u);
    EXPECT_EQ(picture->GetFrameInfo().height, 1080u);

    // A stream that ends before its first picture.
    Reader::MediaServices media = Reader::MediaLayer();
    media.deinterlace = [](const RefPtr<Proc::IStreamVideo>& input) -> RefPtr<Proc::IStreamVideo> {
        return new Proc::FakeStream<Proc::IStreamVideo>(nullptr, input->GetFormatCodec(), 0);
    };
    EXPECT_FALSE(Reader::ReadFirstPicture(media, file, running));

    EXPECT_FALSE(ReadFirstPicture(file + ".missing", running));
}

} // namespace
