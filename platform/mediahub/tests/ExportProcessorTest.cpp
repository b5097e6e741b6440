#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <formatconf/ExportTags.h>
#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <libSettings/SettingsFilters.h>
#include <mediahub/CoreManager.h>
#include <mediahub/ExportServices.h>
#include <mediahub/StreamOneFrameVideo.h>
#include <procbase/ImplNames.h>
#include <procbase/ProcessingError.h>
#include <testsupport/TempDir.h>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

using namespace Vorlix;
namespace Tags = Conf::ExportTags;

namespace {

// Grey frames of 25 fps, each numbered by its brightness, for `duration` microseconds.
class CountingVideo final : public RefCountImpl<Proc::IStreamVideo>
{
public:
    explicit CountingVideo(long long duration)
        : m_duration(duration)
    { }
    ~CountingVideo() override
    {
        if (onDestroyed)
            onDestroyed();
    }
    void Initialize(const Core::Property&) override { }
    Core::Property GetSettings() const override { return {}; }
    long long GetDuration() const override { return m_duration; }
    long long GetPosition() override { return m_next; }
    RefPtr<Proc::IData> ReadStream() override { return Read(); }
    void RequestSeek(long long, const RefPtr<Proc::IStream>&) override { }
    void DoSeek() override { }
    bool GetSeekResult() override { return true; }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return GetFormatCodec(); }
    Core::Property GetStatistic() override { return {}; }
    void Terminate() override { m_terminated = true; }
    bool IsTerminated() const override { return m_terminated; }
    void ReleaseInternalData() override { }
    RefPtr<Proc::IDataVideo> Read() override
    {
        if (m_terminated || m_next >= m_duration)
            return nullptr;
        if (onRead)
            onRead();
        RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(PixFmt::BGRA, Conf::FrameInfo(64, 48));
        const auto level = static_cast<std::uint8_t>((m_next / 40000) % 256);
        frame->Fill(Proc::Color {level, level, level, 255});
        frame->SetTimeStamp(m_next);
        frame->SetDuration(40000);
        m_next += 40000;
        return frame;
    }
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override { return nullptr; }

    std::function<void()> onRead;
    std::function<void()> onDestroyed;

private:
    long long m_duration;
    long long m_next = 0;
    std::atomic<bool> m_terminated {false};
};

// BGRA pictures of 25 fps whose colours change from pixel to pixel and from frame to frame, so that
// every tap of a conversion's filters shows.
class PatternVideo final : public RefCountImpl<Proc::IStreamVideo>
{
public:
    PatternVideo(int width, int height, int frames)
        : m_width(width)
        , m_height(height)
        , m_frames(frames)
    { }
    void Initialize(const Core::Property&) override { }
    Core::Property GetSettings() const override { return {}; }
    long long GetDuration() const override { return m_frames * 40000LL; }
    long long GetPosition() override { return m_next * 40000LL; }
    RefPtr<Proc::IData> ReadStream() override { return Read(); }
    void RequestSeek(long long, const RefPtr<Proc::IStream>&) override { }
    void DoSeek() override { }
    bool GetSeekResult() override { return true; }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return GetFormatCodec(); }
    Core::Property GetStatistic() override { return {}; }
    void Terminate() override { }
    bool IsTerminated() const override { return false; }
    void ReleaseInternalData() override { }
    RefPtr<Proc::IDataVideo> Read() override
    {
        if (m_next >= m_frames)
            return nullptr;
        RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(
            PixFmt::BGRA, Conf::FrameInfo(static_cast<unsigned>(m_width), static_cast<unsigned>(m_height)));
        paint(frame->GetPlaneData(0), frame->GetLineSize(0), m_next);
        frame->SetTimeStamp(m_next * 40000LL);
        frame->SetDuration(40000);
        ++m_next;
        return frame;
    }
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override { return nullptr; }

    void paint(std::uint8_t* pixels, int lineSize, int index) const
    {
        for (int y = 0; y < m_height; ++y) {
            std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * lineSize;
            for (int x = 0; x < m_width; ++x) {
                row[4 * x] = static_cast<std::uint8_t>(x * 7 + y * 3 + index * 11);
                row[4 * x + 1] = static_cast<std::uint8_t>((x * y) >> 3);
                row[4 * x + 2] = static_cast<std::uint8_t>((x ^ y) + index * 5);
                row[4 * x + 3] = 255;
            }
        }
    }

private:
    int m_width, m_height, m_frames;
    int m_next = 0;
};

// Sound whose first block comes only once the gate opens (or after 20 s), as a recording's sound can
// come a second or more after its pictures.
class GatedAudio final : public RefCountImpl<Proc::IStreamAudio>
{
public:
    explicit GatedAudio(RefPtr<Proc::IStreamAudio> inner)
        : m_inner(std::move(inner))
    { }
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool openedInTime() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_openedInTime;
    }

    void Initialize(const Core::Property&) override { }
    Core::Property GetSettings() const override { return {}; }
    long long GetDuration() const override { return m_inner->GetDuration(); }
    long long GetPosition() override { return m_inner->GetPosition(); }
    RefPtr<Proc::IData> ReadStream() override { return Read(); }
    void RequestSeek(long long, const RefPtr<Proc::IStream>&) override { }
    void DoSeek() override { }
    bool GetSeekResult() override { return true; }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return GetFormatCodec(); }
    Core::Property GetStatistic() override { return {}; }
    void Terminate() override { m_inner->Terminate(); }
    bool IsTerminated() const override { return m_inner->IsTerminated(); }
    void ReleaseInternalData() override { }
    RefPtr<Proc::IDataAudio> Read() override
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_waited) {
                m_waited = true;
                m_openedInTime = m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_open; });
            }
        }
        return m_inner->Read();
    }
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override { return m_inner->GetFormatCodec(); }

private:
    RefPtr<Proc::IStreamAudio> m_inner;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_waited = false;
    bool m_openedInTime = false;
};

class Events : public Proc::IProcessingEvents
{
public:
    void OnException(std::exception_ptr error) override
    {
        add("exception");
        m_error = Proc::ProcessingError::MakeProcessingErrorFromException(error);
    }
    void OnProgress(int percent, long long, long long, int, int) override
    {
        if (onProgress)
            onProgress();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_percents.push_back(percent);
        if (m_events.empty() || m_events.back() != "progress")
            m_events.push_back("progress");
    }
    void OnStart() override { add("start"); }
    void OnPause() override { }
    void OnResume() override { }
    void OnStop() override { add("stop"); }

    std::vector<std::string> events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    std::string error() const { return m_error.what(); }
    std::function<void()> onProgress;

private:
    void add(const char* event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_events;
    std::vector<int> m_percents;
    Proc::ProcessingError m_error;
};

Core::Property codec(const char* id)
{
    Core::Property settings("codec");
    settings.SetChild(Conf::IFormatCodec::TAG_CODEC_ID, std::string(id));
    return settings;
}

RefPtr<Proc::IMuxer> muxer(const char* container, const std::string& path, bool live = false)
{
    RefPtr<Conf::IFormatFile> format = Conf::IFormatFile::Create();
    Core::Property settings("format");
    settings.SetChild(Conf::IFormatFile::TAG_CONTAINER, std::string(container));
    if (live)
        settings.SetChild(Tags::TAG_LIVE, true);
    format->SetProperty(settings);
    return Core::GetMuxerFactory()->CreateMuxer(format, Core::DataOutputFF::Create(ioPath(path)));
}

RefPtr<Proc::IStreamAudio> silence(long long duration)
{
    return Core::CoreManager::Instance().GetFilterFactory()->CreateGeneratorAudio(
        Proc::SettingsAudioGenerator(duration, 1024, 0, 44100, Conf::SampleFormatS16, Conf::ChannelLayoutStereo),
        Proc::ImplNames::DEFAULT);
}

QJsonObject probe(const QString& path)
{
    QProcess process;
    process.start(
        "ffprobe", {"-v", "error", "-print_format", "json", "-show_format", "-count_frames", "-show_streams", path});
    process.waitForFinished(60000);
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

class ExportProcessor : public Klipwerk::Test::TempDir
{
protected:
    std::vector<std::string> run(const std::vector<RefPtr<Proc::IEncodedStream>>& streams,
        const RefPtr<Proc::IMuxer>& mux, bool stopEarly = false)
    {
        RefPtr<Proc::IStreamProcessor> processor = Proc::CreateStreamProcessor(streams, mux);
        processor->SetEventsHandler(&events);
        if (stopEarly)
            events.onProgress = [raw = processor.get()] { raw->Stop(); };
        processor->Start();
        processor->WaitUntilStopped();
        EXPECT_FALSE(processor->IsRunning());
        return events.events();
    }
    Events events;
};

} // namespace

TEST_F(ExportProcessor, EncodesVideoAndSoundAtAConstantRateForTheInputsLength)
{
    const std::string path = filePath("out.mkv").toStdString();
    RefPtr<Proc::IMuxer> mux = muxer("matroska", path);
    EXPECT_TRUE(mux->NeedsGlobalHeader());
    Core::Property video = codec("h264");
    video.SetChild(Tags::TAG_PRESET, std::string("ultrafast"));
    video.SetChild(Conf::IFormatCodecVideo::TAG_FPS, Core::Ratio {30, 1});
    video.SetChild(Tags::TAG_GLOBAL_HEADER, true);
    Core::Property audio = codec("aac");
    audio.SetChild(Tags::TAG_GLOBAL_HEADER, true);
    audio.SetChild(Conf::IFormatCodecAudio::TAG_SAMPLE_RATE, 48000LL);
    auto encoders = Core::GetEncoderFactory();
    const auto events = run({encoders->CreateEncoderVideo(new CountingVideo(2000000), video),
                                encoders->CreateEncoderAudio(silence(2000000), audio)},
        mux);
    EXPECT_EQ(events, (std::vector<std::string> {"start", "progress", "stop"}));
    const QJsonObject probed = probe(QString::fromStdString(path));
    const QJsonObject v = probed["streams"].toArray()[0].toObject();
    const QJsonObject a = probed["streams"].toArray()[1].toObject();
    EXPECT_EQ(v["codec_name"].toString(), "h264");
    EXPECT_EQ(v["r_frame_rate"].toString(), "30/1");
    EXPECT_EQ(v["nb_read_frames"].toString(), "60");
    EXPECT_EQ(v["width"].toInt(), 64);
    EXPECT_EQ(a["codec_name"].toString(), "aac");
    EXPECT_EQ(a["sample_rate"].toString(), "48000");
    EXPECT_NEAR(probed["format"].toObject()["duration"].toString().toDouble(), 2.0, 0.06);
}

// The stabilizer's encoding: main profile, fast preset and the film tuning, given among the encoder's
// own options or at the top level.
TEST_F(ExportProcessor, H264TakesItsProfilePresetAndTune)
{
    for (const bool nested : {true, false}) {
        const std::string path = filePath(nested ? "tuned-nested.mp4" : "tuned.mp4").toStdString();
        Core::Property video = codec("h264");
        Core::Property& target = nested ? video[Tags::TAG_CODEC_OPTIONS_ENCODE] : video;
        target.SetChild(Tags::TAG_PROFILE, std::string(Tags::TAG_X264_PROFILE_MAIN));
        target.SetChild(Tags::TAG_PRESET, std::string(Tags::TAG_X264_PRESET_FAST));
        target.SetChild(Tags::TAG_X264_TUNE, std::string(Tags::TAG_X264_TUNE_FILM));
        auto encoders = Core::GetEncoderFactory();
        EXPECT_EQ(run({encoders->CreateEncoderVideo(new CountingVideo(400000), video)}, muxer("mp4", path)).back(),
            "stop");
        EXPECT_EQ(probe(QString::fromStdString(path))["streams"].toArray()[0].toObject()["profile"].toString(), "Main");
        // The encoder writes its settings into the stream; the film tuning lowers the deblocking.
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.contains("deblock=1:-1:-1")) << (nested ? "nested" : "top level");
        EXPECT_TRUE(bytes.contains("subme=6")) << "the fast preset";
    }
}

// A recording's pictures are taken while its sound has not come yet: its sources drop what is not
// taken in time.
TEST_F(ExportProcessor, ARecordingsLateSoundHoldsUpNoPicture)
{
    const std::string path = filePath("live.mkv").toStdString();
    Core::Property video = codec("h264");
    video.SetChild(Tags::TAG_PRESET, std::string("ultrafast"));
    video.SetChild(Conf::IFormatCodecVideo::TAG_FPS, Core::Ratio {25, 1});
    video.SetChild(Tags::TAG_GLOBAL_HEADER, true);
    video.SetChild(Tags::TAG_LIVE, true);
    Core::Property audio = codec("aac");
    audio.SetChild(Tags::TAG_GLOBAL_HEADER, true);
    audio.SetChild(Tags::TAG_LIVE, true);
    RefPtr<GatedAudio> sound(new GatedAudio(silence(1000000)));
    RefPtr<CountingVideo> pictures(new CountingVideo(1000000));
    std::atomic<int> taken {0};
    pictures->onRead = [&] {
        if (++taken == 20)
            sound->open();
    };
    auto encoders = Core::GetEncoderFactory();
    const auto events = run({encoders->CreateEncoderVideo(pictures, video), encoders->CreateEncoderAudio(sound, audio)},
        muxer("matroska", path, true));
    EXPECT_TRUE(sound->openedInTime()) << "the pictures waited for the sound";
    EXPECT_EQ(events.front(), "start");
    EXPECT_EQ(events.back(), "stop");
    const QJsonObject probed = probe(QString::fromStdString(path));
    ASSERT_EQ(probed["streams"].toArray().size(), 2);
    EXPECT_EQ(probed["streams"].toArray()[0].toObject()["nb_read_frames"].toString(), "25");
    EXPECT_EQ(probed["streams"].toArray()[1].toObject()["codec_name"].toString(), "aac");
}

TEST_F(ExportProcessor, UnknownCodecsContainersAndMissingStreamsAreRefused)
{
    auto encoders = Core::GetEncoderFactory();
    EXPECT_THROW(
        encoders->CreateEncoderVideo(new CountingVideo(1000000), codec("no_such_codec")), Proc::ProcessingError);
    EXPECT_THROW(encoders->CreateEncoderVideo(new CountingVideo(1000000), codec("aac")), Proc::ProcessingError);
    EXPECT_THROW(encoders->CreateEncoderAudio(nullptr, codec("aac")), Proc::ProcessingError);
    EXPECT_THROW(muxer("no_such_container", filePath("x").toStdString()), Proc::ProcessingError);
    EXPECT_FALSE(Core::GetMuxerFactory()->HasMuxer("no_such_container"));
    // Video and sound encoders by codec or encoder name; a name of neither kind is none.
    for (auto const& [name, known] :
        {std::pair {"hevc", true}, {"aac", true}, {"libx264", true}, {"no_such_codec", false}, {"", false}})
        EXPECT_EQ(encoders->HasEncoder(name), known) << name;
    EXPECT_THROW(Core::DataOutputFF::Create(ioPath("")), Proc::ProcessingError);
}

TEST_F(ExportProcessor, FailuresEndWithTheExceptionAloneAndNoStop)
{
    struct Case
    {
        const char* name;
        std::function<std::vector<RefPtr<Proc::IEncodedStream>>()> streams;
        std::string path;
    } cases[] = {
        {"nothing to export", [] { return std::vector<RefPtr<Proc::IEncodedStream>> {}; },
            filePath("a.mkv").toStdString()},
        {"empty video",
            [] {
                return std::vector<RefPtr<Proc::IEncodedStream>> {
                    Core::GetEncoderFactory()->CreateEncoderVideo(new CountingVideo(0), codec("mpeg4"))};
            },
            filePath("b.mkv").toStdString()},
        {"folder missing",
            [] {
                return std::vector<RefPtr<Proc::IEncodedStream>> {
                    Core::GetEncoderFactory()->CreateEncoderVideo(new CountingVideo(400000), codec("mpeg4"))};
            },
            filePath("missing/c.mkv").toStdString()},
    };
    for (const Case& c : cases) {
        Events local;
        RefPtr<Proc::IStreamProcessor> processor = Proc::CreateStreamProcessor(c.streams(), muxer("matroska", c.path));
        processor->SetEventsHandler(&local);
        processor->Start();
        processor->WaitUntilStopped();
        const auto events = local.events();
        ASSERT_FALSE(events.empty()) << c.name;
        EXPECT_EQ(events.back(), "exception") << c.name;
        EXPECT_EQ(std::count(events.begin(), events.end(), "stop"), 0) << c.name;
    }
}

TEST_F(ExportProcessor, StopEndsTheRunWithAReadableFileAndPathsStayLocalFiles)
{
    // Text that other protocols would take for theirs is a file name here.
    const std::string path = filePath("http:odd?name.mkv").toStdString();
    Core::Property video = codec("mpeg4");
    const auto events = run({Core::GetEncoderFactory()->CreateEncoderVideo(new CountingVideo(600000000), video)},
        muxer("matroska", path), true);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "stop");
    ASSERT_TRUE(QFile::exists(QString::fromStdString(path)));
    const double duration = probe(QString::fromStdString(path))["format"].toObject()["duration"].toString().toDouble();
    EXPECT_LT(duration, 600.0);
    Core::RemoveFile(ioPath(path));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

// Once the wait for the run is over, its inputs are gone, though the processor is still held: none is released
// later on the run's thread, behind the back of whoever waited (a capture that closes its display next).
TEST_F(ExportProcessor, TheInputsAreReleasedBeforeTheWaitForTheRunEnds)
{
    std::atomic<bool> released {false};
    auto* video = new CountingVideo(400000);
    video->onDestroyed = [&released] { released = true; };
    RefPtr<Proc::IStreamProcessor> processor = Proc::CreateStreamProcessor(
        {Core::GetEncoderFactory()->CreateEncoderVideo(video, codec("mpeg4"))},
        muxer("matroska", filePath("released.mkv").toStdString()));
    processor->SetEventsHandler(&events);
    processor->Start();
    processor->WaitUntilStopped();
    EXPECT_TRUE(released);
    EXPECT_EQ(events.events().back(), "stop");
    processor->Stop();
}

// A still picture: one frame, from a one-frame stream stamped anywhere, written as the picture file itself
// (a name with "%" in it is no pattern).
TEST_F(ExportProcessor, APictureFormatTakesOneFrameAsAPictureFile)
{
    const std::string path = filePath("frame 50%1d (1).png").toStdString();
    RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(PixFmt::BGRA, Conf::FrameInfo(64, 48));
    frame->Fill(Proc::Color {40, 120, 200, 255});
    frame->SetTimeStamp(4200000);
    frame->SetDuration(40000);
    RefPtr<Proc::IMuxer> mux = muxer("png", path);
    EXPECT_FALSE(mux->NeedsGlobalHeader());
    EXPECT_TRUE(Core::GetMuxerFactory()->HasMuxer("png"));
    Core::Property video = codec("png");
    video.SetChild(Conf::IFormatCodecVideo::TAG_FPS, Core::Ratio {1, 1});
    video.SetChild(Tags::TAG_GLOBAL_HEADER, false);
    const auto events
        = run({Core::GetEncoderFactory()->CreateEncoderVideo(Proc::StreamOneFrameVideo::Create(frame), video)}, mux);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "stop") << events.back();

    const QString written = QString::fromStdString(path);
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8)) << "the file is the picture itself";
    // The probing tools do read such a name as a pattern: they get a copy.
    const QString probed = filePath("probed.png");
    ASSERT_TRUE(QFile::copy(written, probed));
    const QJsonArray streams = probe(probed)["streams"].toArray();
    ASSERT_EQ(streams.size(), 1);
    EXPECT_EQ(streams[0].toObject()["codec_name"].toString(), "png");
    EXPECT_EQ(streams[0].toObject()["width"].toInt(), 64);
    EXPECT_EQ(streams[0].toObject()["nb_read_frames"].toString(), "1");
    QProcess pixels;
    pixels.start("ffmpeg", {"-v", "error", "-i", probed, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    ASSERT_TRUE(pixels.waitForFinished(60000));
    const QByteArray rgb = pixels.readAllStandardOutput();
    ASSERT_EQ(rgb.size(), 64 * 48 * 3);
    EXPECT_EQ(static_cast<unsigned char>(rgb[0]), 40);
    EXPECT_EQ(static_cast<unsigned char>(rgb[1]), 120);
    EXPECT_EQ(static_cast<unsigned char>(rgb[2]), 200);
}

// The encoder's conversion of BGRA pictures into 4:2:0 is the scaler's plain bicubic one, to the
// byte, however many threads it is split among.
TEST_F(ExportProcessor, PicturesAreConvertedForTheEncoderAsOneScalerDoes)
{
    const int width = 1920, height = 1080, frames = 2;
    const std::string path = filePath("raw.nut").toStdString();
    Core::Property video = codec("rawvideo");
    video.SetChild(Conf::IFormatCodecVideo::TAG_PIXEL_FORMAT, std::string("yuv420p"));
    video.SetChild(Conf::IFormatCodecVideo::TAG_FPS, Core::Ratio {25, 1});
    RefPtr<PatternVideo> pictures(new PatternVideo(width, height, frames));
    const auto events = run({Core::GetEncoderFactory()->CreateEncoderVideo(pictures, video)}, muxer("nut", path));
    ASSERT_EQ(events.back(), "stop");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", QString::fromStdString(path), "-c:v", "copy", "-f", "rawvideo", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    const QByteArray written = ffmpeg.readAllStandardOutput();

    // The same pictures through one scaler on this thread.
    SwsContext* scaler = sws_getContext(
        width, height, AV_PIX_FMT_BGR0, width, height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    ASSERT_NE(scaler, nullptr);
    const int pictureBytes = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, width, height, 1);
    std::vector<std::uint8_t> source(static_cast<std::size_t>(width) * height * 4);
    QByteArray wanted;
    for (int index = 0; index < frames; ++index) {
        pictures->paint(source.data(), width * 4, index);
        uint8_t* planes[4] = {};
        int lines[4] = {};
        ASSERT_GE(av_image_alloc(planes, lines, width, height, AV_PIX_FMT_YUV420P, 32), 0);
        const uint8_t* in[4] = {source.data()};
        const int inLines[4] = {width * 4};
        sws_scale(scaler, in, inLines, 0, height, planes, lines);
        QByteArray picture(pictureBytes, 0);
        av_image_copy_to_buffer(reinterpret_cast<uint8_t*>(picture.data()), pictureBytes, planes, lines,
            AV_PIX_FMT_YUV420P, width, height, 1);
        av_freep(&planes[0]);
        wanted += picture;
    }
    sws_freeContext(scaler);
    ASSERT_EQ(written.size(), wanted.size());
    EXPECT_TRUE(written == wanted);
}
