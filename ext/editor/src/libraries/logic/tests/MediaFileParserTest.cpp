#include "MediaTestSupport.h"

#include "Core/FileParserImpl.h"
#include "Core/TrackInfo.h"
#include "TrackTypes/TrackType.h"

#include <TWIntegration/FormatFile.h>
#include <formatconf/IFormatFile.h>
#include <mediaclient/ClientAPI.h>
#include <mediahub/CoreManager.h>
#include <procbase/ProcessingError.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace MediaTest;
using Vorlix::Tarnwell::FormatFile::StreamInfo;

namespace {

std::unique_ptr<Core::FileParserImpl> parse(QString const& path)
{
    auto parser = std::make_unique<Core::FileParserImpl>(Types::String(path), Vorlix::Core::CoreManager::Instance());
    parser->execute();
    return parser;
}

std::vector<int> indexes(std::unique_ptr<Core::FileParserImpl> const& parser)
{
    std::vector<int> result;
    for (auto const& track : parser->videoTracks())
        result.push_back(track.index);
    for (auto const& track : parser->audioTracks())
        result.push_back(track.index);
    return result;
}

StreamInfo stream(int type, char const* group, char const* corner = "", double scale = 0.2)
{
    StreamInfo info;
    info.type = type;
    info.group = group;
    info.name = "input";
    info.pipPosition = corner;
    info.pipScale = scale;
    return info;
}

} // namespace

TEST(MediaFileParserTest, DescribesAnMp4)
{
    QString const path = mp4();
    ASSERT_FALSE(path.isEmpty());
    auto parser = parse(path);
    EXPECT_TRUE(parser->causedExceptions().isEmpty());
    EXPECT_EQ(parser->fileSize(), QFile(path).size());
    EXPECT_NE(parser->fileFormat().find("mp4"), std::string::npos);
    EXPECT_NEAR(parser->fileLength(), 3000, 50);
    ASSERT_EQ(parser->videoTracks().size(), 1);
    ASSERT_EQ(parser->audioTracks().size(), 1);

    Media::File::Track::Video const& video = parser->videoTracks().front();
    EXPECT_EQ(video.index, 0);
    EXPECT_EQ(video.file, nullptr);
    EXPECT_EQ(video.codecId, "h264");
    EXPECT_EQ(video.width, 640);
    EXPECT_EQ(video.height, 360);
    EXPECT_EQ(video.frameRateN, 25);
    EXPECT_EQ(video.frameRateD, 1);
    EXPECT_EQ(video.aspectX, 1);
    EXPECT_FALSE(video.isImage);
    EXPECT_GT(video.bitrate, 0);

    Media::File::Track::Audio const& audio = parser->audioTracks().front();
    EXPECT_EQ(audio.index, 1);
    EXPECT_EQ(audio.codecId, "aac");
    EXPECT_EQ(audio.sampleRate, 44100);
    EXPECT_EQ(audio.channelLayout, Vorlix::Conf::ChannelLayoutMono);
    EXPECT_EQ(audio.sampleFormat, Vorlix::Conf::SampleFormatFloatPlanar);

    // Decoded streams are trimmed to the file's length and start at 0.
    auto stream = parser->videoStreams().value(0);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetDuration(), parser->fileLength() * 1000);
    auto frame = stream->Read();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTimeStamp(), 0);
    EXPECT_EQ(frame->GetDuration(), 40000);
    ASSERT_TRUE(parser->audioStreams().value(1));
    EXPECT_TRUE(parser->filePreset().empty());
}

TEST(MediaFileParserTest, MotionJpegTracksGoLastBySwapping)
{
    QString const three = TestMedia::generate("three-video.mkv",
        {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=1", "-f", "lavfi", "-i",
            "testsrc2=size=160x120:rate=10:duration=1", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=1",
            "-map", "0", "-map", "1", "-map", "2", "-c:v:0", "mjpeg", "-c:v:1", "libx264", "-c:v:2", "libx264",
            "-pix_fmt", "yuvj420p"});
    ASSERT_FALSE(three.isEmpty());
    auto swapped = parse(three);
    EXPECT_EQ(indexes(swapped), (std::vector<int> {2, 1, 0}));

    QString const mixed = TestMedia::generate("h264-mjpeg-aac.mkv",
        {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=1", "-f", "lavfi", "-i",
            "testsrc2=size=160x120:rate=10:duration=1", "-f", "lavfi", "-i", "sine=duration=1", "-map", "0", "-map",
            "1", "-map", "2", "-c:v:0", "libx264", "-c:v:1", "mjpeg", "-pix_fmt", "yuvj420p", "-c:a", "aac"});
    ASSERT_FALSE(mixed.isEmpty());
    auto ordered = parse(mixed);
    EXPECT_EQ(indexes(ordered), (std::vector<int> {0, 1, 2}));
    ASSERT_EQ(ordered->videoTracks().size(), 2);
    EXPECT_EQ(ordered->videoTracks()[1].codecId, "mjpeg");
}

TEST(MediaFileParserTest, TurnedPicturesReportTheirShownSize)
{
    struct Row
    {
        int degrees;
        int width, height, aspectX, aspectY;
    };
    Row const rows[] = {{90, 576, 720, 15, 16}, {270, 576, 720, 15, 16}, {180, 720, 576, 16, 15}};
    for (Row const& row : rows) {
        QString const path = TestMedia::turnedSar(row.degrees);
        ASSERT_FALSE(path.isEmpty()) << row.degrees;
        auto parser = parse(path);
        ASSERT_EQ(parser->videoTracks().size(), 1) << row.degrees;
        auto const& track = parser->videoTracks().front();
        EXPECT_EQ(track.width, row.width) << row.degrees;
        EXPECT_EQ(track.height, row.height) << row.degrees;
        EXPECT_EQ(track.aspectX, row.aspectX) << row.degrees;
        EXPECT_EQ(track.aspectY, row.aspectY) << row.degrees;
    }
}

TEST(MediaFileParserTest, CoverArtStillsAndPhotos)
{
    QString const cover = TestMedia::still({QSize(64, 64), "png"});
    QString const mp3 = TestMedia::generate("with-cover.mp3",
        {"-f", "lavfi", "-i", "sine=duration=1", "-i", cover, "-map", "0:a", "-map", "1:v", "-c:a", "libmp3lame",
            "-c:v", "png", "-disposition:v", "attached_pic", "-id3v2_version", "3"});
    ASSERT_FALSE(cover.isEmpty());
    ASSERT_FALSE(mp3.isEmpty());
    auto music = parse(mp3);
    EXPECT_TRUE(music->videoTracks().isEmpty());
    ASSERT_EQ(music->audioTracks().size(), 1);
    EXPECT_EQ(music->audioTracks().front().codecId, "mp3");
    EXPECT_TRUE(music->videoStreams().isEmpty());

    auto still = parse(cover);
    ASSERT_EQ(still->videoTracks().size(), 1);
    EXPECT_TRUE(still->videoTracks().front().isImage);
    EXPECT_EQ(still->videoTracks().front().width, 64);
    // A picture has no length of its own beyond what the reader reports.
    EXPECT_EQ(still->fileLength(), Vorlix::ClientAPI::OpenSource(cover.toStdString())->GetDuration() / 1000);

    QString const turnedPhoto = exifJpeg(6);
    QString const uprightPhoto = exifJpeg(1);
    ASSERT_FALSE(turnedPhoto.isEmpty());
    ASSERT_FALSE(uprightPhoto.isEmpty());
    auto photo = parse(turnedPhoto);
    ASSERT_EQ(photo->videoTracks().size(), 1);
    EXPECT_TRUE(photo->videoTracks().front().isImage);
    EXPECT_EQ(photo->videoTracks().front().width, 48);
    EXPECT_EQ(photo->videoTracks().front().height, 64);
    auto upright = parse(uprightPhoto);
    ASSERT_EQ(upright->videoTracks().size(), 1);
    EXPECT_EQ(upright->videoTracks().front().width, 64);
}

TEST(MediaFileParserTest, MissingFoldersAndDamagedFilesGiveFailuresNotCrashes)
{
    QTemporaryDir dir;
    QFile source(mp4());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray const bytes = source.readAll();
    QByteArray scrambled = bytes;
    for (int i = 2048; i < scrambled.size(); i += 61)
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x33);

    struct Row
    {
        QString path;
        bool failure;
    };
    Row const rows[] = {
        {dir.filePath("missing.mp4"), true},
        {dir.path(), true},
        {TestMedia::written("parse-noise.mp4", QByteArray(5000, '\x11')), true},
        {TestMedia::written("parse-empty.mp4", QByteArray()), true},
        {TestMedia::written("parse-truncated.mp4", bytes.left(bytes.size() / 3)), false},
        {TestMedia::written("parse-scrambled.mp4", scrambled), false},
    };
    for (Row const& row : rows) {
        ASSERT_FALSE(row.path.isEmpty());
        auto parser = parse(row.path);
        if (row.failure) {
            ASSERT_FALSE(parser->causedExceptions().isEmpty()) << row.path.toStdString();
            EXPECT_TRUE(parser->videoTracks().isEmpty());
            EXPECT_TRUE(parser->audioTracks().isEmpty());
            Vorlix::Proc::ProcessingError const error
                = Vorlix::Proc::ProcessingError::MakeProcessingErrorFromException(parser->causedExceptions().front());
            EXPECT_FALSE(error.description().empty());
        }
        // Whatever it found can be read to its end.
        for (auto const& stream : parser->videoStreams()) {
            int frames = 0;
            while (stream && stream->Read() && frames < 1000)
                ++frames;
            EXPECT_LT(frames, 1000);
        }
    }
}

TEST(MediaFileParserTest, CaptureMetadataPlacesTracksOnlyWhenItDescribesEveryStream)
{
    using namespace Vorlix::Tarnwell;
    QString const key = Vorlix::Conf::IFormatFile::VORLIX_METADATA_KEY;
    QStringList const base {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=1", "-f", "lavfi", "-i",
        "sine=duration=1", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-metadata"};
    std::vector<StreamInfo> const both {stream(1, "pip", "TopRight", 0.3), stream(2, "other")};
    std::vector<StreamInfo> const three {stream(1, "primary"), stream(2, "primary"), stream(2, "pip")};
    QString const described = TestMedia::generate(
        "placed.mkv", QStringList(base) << key + "=" + QString::fromStdString(FormatFile::GenerateMetadata(both)));
    QString const overDescribed = TestMedia::generate("over-described.mkv",
        QStringList(base) << key + "=" + QString::fromStdString(FormatFile::GenerateMetadata(three)));
    ASSERT_FALSE(described.isEmpty());
    ASSERT_FALSE(overDescribed.isEmpty());

    auto placed = parse(described);
    FilePreset::Preset const preset = placed->filePreset();
    ASSERT_EQ(preset.video2info.size(), 1u);
    ASSERT_EQ(preset.audio2info.size(), 1u);
    Types::ClipInfo const& pip = preset.video2info.at(0);
    EXPECT_EQ(static_cast<int>(pip.type), TrackTypes::OverlayVideo);
    EXPECT_EQ(static_cast<int>(pip.position), 2);
    EXPECT_DOUBLE_EQ(pip.pipScale, 0.3);
    EXPECT_EQ(static_cast<int>(preset.audio2info.at(0).type), TrackTypes::LinkedAudio);

    EXPECT_TRUE(parse(overDescribed)->filePreset().empty());
}

TEST(MediaFileParserTest, PlacementsFollowGroupAndCorner)
{
    struct Row
    {
        StreamInfo info;
        int type;
        int position;
    };
    Row const rows[] = {
        {stream(1, "primary"), TrackTypes::MainVideo, 0},
        {stream(1, "pip", "BottomLeft", 0.25), TrackTypes::OverlayVideo, 4},
        {stream(2, "primary"), TrackTypes::MainVideo, 0},
        {stream(2, "pip"), TrackTypes::OverlayVideo, 0},
        {stream(2, "other"), TrackTypes::LinkedAudio, 0},
        {stream(1, "pip", "BottomRight"), TrackTypes::OverlayVideo, 1},
        {stream(1, "pip", "TopLeft"), TrackTypes::OverlayVideo, 3},
        {stream(1, "PIP", "topleft"), TrackTypes::NoTrack, 0},
        {stream(1, "", "Middle"), TrackTypes::NoTrack, 0},
    };
    for (Row const& row : rows) {
        Types::ClipInfo const info = Core::createTrackInfo(row.info);
        EXPECT_EQ(static_cast<int>(info.type), row.type) << row.info.group;
        EXPECT_EQ(static_cast<int>(info.position), row.position) << row.info.pipPosition;
        EXPECT_EQ(info.trackLevel, 0);
        EXPECT_DOUBLE_EQ(info.pipScale, row.info.pipScale);
    }
}

TEST(MediaFileParserTest, ProtectedFilesGiveAnEmptyResultWithoutFailure)
{
    QString const path = TestMedia::generate("protected.mp4",
        {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=1", "-c:v", "libx264", "-pix_fmt", "yuv420p",
            "-encryption_scheme", "cenc-aes-ctr", "-encryption_key", "76a6c65c5ea762046bd749a2e632ccbb",
            "-encryption_kid", "a7e61c373e219033c21091fa607bf3b8"});
    ASSERT_FALSE(path.isEmpty());
    auto parser = parse(path);
    EXPECT_TRUE(parser->causedExceptions().isEmpty());
    EXPECT_EQ(parser->fileSize(), 0);
    EXPECT_EQ(parser->fileLength(), 0);
    EXPECT_TRUE(parser->fileFormat().empty());
    EXPECT_TRUE(parser->videoTracks().isEmpty());
    EXPECT_TRUE(parser->videoStreams().isEmpty());
}
