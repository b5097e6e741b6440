#include "MediaTestSupport.h"

#include "Core/AudioDecoderImpl.h"
#include "Core/VideoDecoderImpl.h"

#include <StreamTemplates/BufferStream.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/PixFmt.h>
#include <framealloc/DataAudioFF.h>
#include <mediahub/CoreManager.h>

#include <glog/logging.h>
#include <testsupport/LogLines.h>

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>

using namespace MediaTest;
using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;

namespace {

Vorlix::Core::CoreManager& core()
{
    return Vorlix::Core::CoreManager::Instance();
}

// Throws Cancel from its n-th check on.
class CancellingReporter : public Task::Object::Reporter
{
public:
    explicit CancellingReporter(int allowed)
        : m_allowed(allowed)
    { }
    void report(double) override
    {
        if (++calls > m_allowed)
            throw Task::Object::Cancel();
    }
    int calls = 0;

private:
    int m_allowed;
};

std::unique_ptr<Core::VideoDecoderImpl> decodeVideo(
    QString const& path, std::set<long long> positions, long long length)
{
    auto decoder = std::make_unique<Core::VideoDecoderImpl>(Types::String(path), 0, nullptr, positions, length, core());
    decoder->execute();
    return decoder;
}

std::unique_ptr<Core::AudioDecoderImpl> decodeAudio(
    QString const& path, long long length, bool preview, Task::Object::Reporter* reporter = nullptr)
{
    auto decoder = std::make_unique<Core::AudioDecoderImpl>(Types::String(path), 0, nullptr, length, preview, core());
    decoder->execute(reporter);
    return decoder;
}

std::vector<std::uint8_t> levelsOf(RefPtr<Proc::IStreamAudio> const& preview, std::vector<long long>* stamps = nullptr)
{
    std::vector<std::uint8_t> levels;
    while (RefPtr<Proc::IDataAudio> buffer = preview->Read()) {
        if (stamps)
            stamps->push_back(buffer->GetTimeStamp());
        levels.insert(levels.end(), buffer->GetPlaneData(0), buffer->GetPlaneData(0) + buffer->GetSampleCount());
    }
    return levels;
}

} // namespace

TEST(MediaDecodersTest, VideoPreviewsPerPositionWithMissingOnesLogged)
{
    Klipwerk::Test::VideoSpec spec;
    spec.size = QSize(320, 240);
    spec.durationSec = 7.0;
    spec.withAudio = false;
    QString const path = TestMedia::video(spec);
    ASSERT_FALSE(path.isEmpty());
    Klipwerk::Test::LogLines const catcher;
    auto decoder = decodeVideo(path, {0, 5000, 10000}, 7000);
    ASSERT_TRUE(decoder->streamDecoded());
    EXPECT_EQ(decoder->previewPositions(), (std::set<long long> {0, 5000, 10000}));
    for (long long position : {0LL, 5000LL}) {
        RefPtr<Proc::IStreamVideo> preview = decoder->streamPreview(position);
        ASSERT_TRUE(preview) << position;
        RefPtr<Proc::IDataVideo> frame = preview->Read();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetFrameInfo(), Vorlix::Conf::FrameInfo(110, 110, 1, 1));
        EXPECT_EQ(frame->GetPixelFormat(), Vorlix::PixFmt::BGRA);
    }
    EXPECT_FALSE(decoder->streamPreview(10000));
    EXPECT_THROW(decoder->streamPreview(1234), std::out_of_range);
    bool logged = false;
    for (std::string const& line : catcher.lines(google::GLOG_ERROR))
        logged = logged || line == "Can not read frame for preview stream at position 10000";
    EXPECT_TRUE(logged);
}

TEST(MediaDecodersTest, ImagePreviewsShareOneFrame)
{
    QString const path = TestMedia::still({QSize(200, 100), "png"});
    ASSERT_FALSE(path.isEmpty());
    auto decoder = decodeVideo(path, {0, 2000, 4000}, 40);
    RefPtr<Proc::IStreamVideo> first = decoder->streamPreview(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(decoder->streamPreview(2000), first);
    EXPECT_EQ(decoder->streamPreview(4000), first);
}

TEST(MediaDecodersTest, LargePhotosAreReducedBeforeThePreview)
{
    QString const path = exifJpeg(1, QSize(6000, 4000));
    ASSERT_FALSE(path.isEmpty());
    auto decoder = decodeVideo(path, {0}, 40);
    RefPtr<Proc::IStreamVideo> preview = decoder->streamPreview(0);
    ASSERT_TRUE(preview);
    RefPtr<Proc::IDataVideo> frame = preview->Read();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetWidth(), 110u);
    EXPECT_EQ(frame->GetHeight(), 110u);
}

TEST(MediaDecodersTest, DecodedPicturesAreShownUpright)
{
    struct Row
    {
        QString path;
        unsigned width, height;
    };
    Row const rows[] = {
        {TestMedia::turnedSar(90), 576, 720},
        {TestMedia::turnedSar(180), 720, 576},
        {exifJpeg(5), 48, 64},
        {exifJpeg(6), 48, 64},
        {exifJpeg(3), 64, 48},
        {exifJpeg(1), 64, 48},
    };
    for (Row const& row : rows) {
        ASSERT_FALSE(row.path.isEmpty());
        auto decoder = decodeVideo(row.path, {}, 1000);
        ASSERT_TRUE(decoder->streamDecoded()) << row.path.toStdString();
        RefPtr<Proc::IDataVideo> frame = decoder->streamDecoded()->Read();
        ASSERT_TRUE(frame) << row.path.toStdString();
        EXPECT_EQ(frame->GetWidth(), row.width) << row.path.toStdString();
        EXPECT_EQ(frame->GetHeight(), row.height) << row.path.toStdString();
        ASSERT_TRUE(decoder->streamDecoded()->GetFormatCodec());
        EXPECT_EQ(decoder->streamDecoded()->GetFormatCodec()->GetFrameInfo().width, row.width);
    }
}

TEST(MediaDecodersTest, AudioLevelPreviewOfNinetySeconds)
{
    Klipwerk::Test::AudioSpec spec;
    spec.durationSec = 90.0;
    spec.channels = 1;
    QString const path = TestMedia::audio(spec);
    ASSERT_FALSE(path.isEmpty());
    auto decoder = decodeAudio(path, 90000, true);
    ASSERT_TRUE(decoder->streamDecoded());
    EXPECT_EQ(decoder->previewPositions(), std::set<long long> {0});
    RefPtr<Proc::IStreamAudio> preview = decoder->streamPreview(12345);
    ASSERT_TRUE(preview);
    ASSERT_TRUE(preview->GetFormatCodec());
    EXPECT_EQ(preview->GetFormatCodec()->GetSampleInfo(), Vorlix::Conf::SampleInfo(0, 200, 1));
    std::vector<long long> stamps;
    std::vector<std::uint8_t> const levels = levelsOf(preview, &stamps);
    EXPECT_EQ(levels.size(), 18000u);
    EXPECT_EQ(stamps, (std::vector<long long> {0, 60000000}));
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), 255);
    EXPECT_EQ(preview->GetDuration(), 90000000);

    QString const silence = TestMedia::generate(
        "silence.wav", {"-f", "lavfi", "-i", "anullsrc=r=44100:cl=mono", "-t", "2", "-c:a", "pcm_s16le"});
    ASSERT_FALSE(silence.isEmpty());
    auto silent = decodeAudio(silence, 2000, true);
    ASSERT_TRUE(silent->streamPreview(0));
    std::vector<std::uint8_t> const quiet = levelsOf(silent->streamPreview(0));
    EXPECT_EQ(quiet.size(), 400u);
    EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](std::uint8_t level) { return level == 0; }));
}

TEST(MediaDecodersTest, AudioWithoutPreviewOrCancelledKeepsTheStream)
{
    QString const path = TestMedia::audio();
    ASSERT_FALSE(path.isEmpty());
    auto plain = decodeAudio(path, 2000, false);
    ASSERT_TRUE(plain->streamDecoded());
    EXPECT_TRUE(plain->previewPositions().empty());
    EXPECT_FALSE(plain->streamPreview(0));

    for (int allowed : {10, 0, 400}) {
        CancellingReporter reporter(allowed);
        auto cancelled = decodeAudio(path, 2000, true, &reporter);
        EXPECT_TRUE(cancelled->streamDecoded()) << allowed;
        EXPECT_FALSE(cancelled->streamPreview(0)) << allowed;
    }
    // A given stream only gets its preview.
    auto again
        = std::make_unique<Core::AudioDecoderImpl>(Types::String(), -1, plain->streamDecoded(), 2000, true, core());
    again->execute(nullptr);
    EXPECT_EQ(again->streamDecoded(), plain->streamDecoded());
    ASSERT_TRUE(again->streamPreview(0));
    EXPECT_EQ(levelsOf(again->streamPreview(0)).size(), 400u);
}

TEST(MediaDecodersTest, BufferStreamReadsCopiesAndSeeksToZeroOnly)
{
    using Buffer = Proc::BufferStream<Proc::IStreamAudio, true>;
    Vorlix::Conf::SampleInfo const info(0, 200, 1);
    RefPtr<Vorlix::Conf::IFormatCodecAudio> codec = Vorlix::Conf::IFormatCodecAudio::Create();
    codec->SetSampleInfo(info);

    RefPtr<Buffer> empty(new Buffer(codec));
    empty->RequestSeek(1000, nullptr);
    empty->DoSeek();
    EXPECT_EQ(empty->GetDuration(), 0);
    EXPECT_FALSE(empty->Read());
    EXPECT_FALSE(empty->IsTerminated());
    empty->Terminate();
    EXPECT_TRUE(empty->IsTerminated());

    RefPtr<Buffer> stream(new Buffer(codec));
    for (int i = 0; i < 2; ++i) {
        RefPtr<Proc::IDataAudio> buffer = Proc::DataAudioFF::CreateBySampleCount(info, 10);
        buffer->SetTimeStamp(i * 50000);
        buffer->GetPlaneData(0)[0] = static_cast<std::uint8_t>(i + 1);
        stream->Push(buffer);
    }
    EXPECT_EQ(stream->GetDuration(), 100000);
    RefPtr<Proc::IDataAudio> first = stream->Read();
    ASSERT_TRUE(first);
    first->GetPlaneData(0)[0] = 99;
    EXPECT_EQ(stream->GetPosition(), 50000);
    EXPECT_TRUE(stream->Read());
    EXPECT_FALSE(stream->Read());
    EXPECT_EQ(stream->GetPosition(), 100000);
    stream->RequestSeek(0, nullptr);
    stream->DoSeek();
    RefPtr<Proc::IDataAudio> again = stream->Read();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetPlaneData(0)[0], 1);
    try {
        stream->RequestSeek(1000, nullptr);
        ADD_FAILURE() << "no failure";
    } catch (std::logic_error const& error) {
        EXPECT_STREQ(error.what(), "BufferStream supports seek to 0 only");
    }
}
