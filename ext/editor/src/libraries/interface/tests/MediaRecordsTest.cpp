#include "ArchiveTestRecords.h"
#include "RecordBodies.h"

#include "Animation/Item.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Effect/Object.h"
#include "Media/Audio.h"
#include "Media/File.h"
#include "Media/FileTarget.h"
#include "Media/OverlaySource.h"
#include "Media/Source.h"
#include "Media/Video.h"
#include "Serialize/ILogger.h"
#include "Types/String.h"

#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

using RecordBodies::create;
using RecordBodies::maskedBodyOf;

namespace {

QStringList const videoLines {"width type=int32_t value=1920", "height type=int32_t value=1080",
    "frameRateN type=int32_t value=30000", "frameRateD type=int32_t value=1001", "aspectX type=int32_t value=1",
    "aspectY type=int32_t value=1", "resizeMode type=int32_t value=0"};
QStringList const audioLines {
    "channelLayout type=int32_t value=2", "sampleRate type=int32_t value=44100", "sampleFormat type=int32_t value=1"};
QStringList const trackLines {"file type=ObjectRef value=0", "index type=int32_t value=0",
    "codecId type=String value=", "bitrate type=int32_t value=0"};

QStringList indented(QStringList lines)
{
    for (QString& line : lines)
        line.prepend(QStringLiteral("  "));
    return lines;
}

std::string logOf(Serialize::ISerializable const& record)
{
    std::ostringstream out;
    Serialize::ILogger::hashDump(out, &record);
    return out.str();
}

int countLines(QStringList const& lines, QString const& start)
{
    int count = 0;
    for (QString const& line : lines)
        count += line.trimmed().startsWith(start) ? 1 : 0;
    return count;
}

} // namespace

TEST(MediaRecords, RegisteredRecordsWriteTheirDefaultsInArchiveOrder)
{
    RecordBodies::DefaultBody const cases[] = {
        {"Video", videoLines},
        {"Audio", audioLines},
        {"Track", trackLines},
        {"VideoTrack",
            QStringList {"BaseOfObject type=Video objectId=*"} + indented(videoLines)
                + QStringList {"BaseOfObject type=Track objectId=*"} + indented(trackLines)
                + QStringList {"isImage type=bool value=0"}},
        {"AudioTrack",
            QStringList {"BaseOfObject type=Audio objectId=*"} + indented(audioLines)
                + QStringList {"BaseOfObject type=Track objectId=*"} + indented(trackLines)},
        {"File",
            {"path type=StringPtr isNull=1", "size type=int64_t value=0", "format type=String value=",
                "length type=int64_t value=0", "isOpening type=bool value=0", "isOpened type=bool value=0",
                "isFailed type=bool value=0", "videoTracks type=Array size=0", "audioTracks type=Array size=0",
                "composition type=ObjectRef value=0"}},
        {"OverlaySource", {}},
    };
    for (auto const& c : cases) {
        auto const record = create(c.name);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        EXPECT_EQ(maskedBodyOf(*record), c.body) << c.name;
    }
}

TEST(MediaRecords, PictureSettingsLogWhetherTheyAreForExport)
{
    Media::Video video;
    video.forExport = true;
    EXPECT_EQ(countLines(BodyOutline::bodyOf(video), QStringLiteral("forExport")), 0);
    std::string const log = logOf(video);
    EXPECT_NE(log.find("resizeMode: 0 forExport: Y /<Video>"), std::string::npos) << log;
}

TEST(MediaRecords, FileWithTracksReadsBackWithEveryValue)
{
    Types::String const path(QStringLiteral("/media/clip.mkv"));
    Media::File file;
    file.path = &path;
    file.size = 123456789012LL;
    file.format = "matroska,webm";
    file.length = 61000;
    file.isOpened = true;
    Media::File::Track::Video first, second;
    Media::File::Track::Audio sound;
    first.file = second.file = sound.file = &file;
    first.index = 0;
    first.codecId = "h264";
    first.bitrate = 8000000;
    first.width = 1280;
    first.height = 720;
    first.frameRateN = 25;
    first.frameRateD = 1;
    first.resizeMode = Media::Video::Crop;
    second.index = 2;
    second.isImage = true;
    sound.index = 1;
    sound.codecId = "aac";
    sound.channelLayout = Vorlix::Conf::ChannelLayout5_1;
    sound.sampleRate = 48000;
    sound.sampleFormat = Vorlix::Conf::SampleFormatFloat;
    file.videoTracks = {&first, &second};
    file.audioTracks = {&sound};
    Composition::Object composition;
    composition.videos = {&first, &second};
    composition.video = &first;
    composition.audios = {&sound};
    composition.audio = &sound;
    file.composition = &composition;

    QByteArray const bytes = ArchiveTest::write(&file);
    QStringList const lines = ArchiveTest::outline(bytes);
    EXPECT_EQ(countLines(lines, QStringLiteral("RootObject type=VideoTrack")), 2);
    EXPECT_EQ(countLines(lines, QStringLiteral("RootObject type=AudioTrack")), 1);
    QStringList const body = BodyOutline::body(bytes, file);
    EXPECT_TRUE(body.contains(QStringLiteral("videoTracks type=Array size=2"))) << body.join('\n').toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("audioTracks type=Array size=1")));
    // Both base parts of a track carry the track's own id.
    EXPECT_EQ(countLines(BodyOutline::body(bytes, first), QStringLiteral("BaseOfObject type=")), 2);
    EXPECT_EQ(countLines(BodyOutline::body(bytes, first), QStringLiteral("BaseOfObject type=Video objectId=")
                  + BodyOutline::objectId(first)),
        1);
    EXPECT_EQ(countLines(BodyOutline::body(bytes, first), QStringLiteral("BaseOfObject type=Track objectId=")
                  + BodyOutline::objectId(first)),
        1);

    Serialize::ObjectStorage storage;
    auto* back = dynamic_cast<Media::File*>(ArchiveTest::read(bytes, storage));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->path, nullptr);
    EXPECT_EQ(*back->path, QStringLiteral("/media/clip.mkv"));
    EXPECT_EQ(back->size, 123456789012LL);
    EXPECT_EQ(back->format, "matroska,webm");
    EXPECT_EQ(back->length, 61000);
    EXPECT_FALSE(back->isOpening);
    EXPECT_TRUE(back->isOpened);
    EXPECT_FALSE(back->isFailed);
    ASSERT_EQ(back->videoTracks.size(), 2u);
    ASSERT_EQ(back->audioTracks.size(), 1u);
    Media::File::Track::Video const* v = back->videoTracks[0];
    EXPECT_EQ(v->file, back);
    EXPECT_EQ(v->codecId, "h264");
    EXPECT_EQ(v->bitrate, 8000000);
    EXPECT_EQ(v->width, 1280);
    EXPECT_EQ(v->height, 720);
    EXPECT_EQ(v->frameRateN, 25);
    EXPECT_EQ(v->frameRateD, 1);
    EXPECT_EQ(v->resizeMode, Media::Video::Crop);
    EXPECT_FALSE(v->isImage);
    EXPECT_EQ(back->videoTracks[1]->index, 2);
    EXPECT_TRUE(back->videoTracks[1]->isImage);
    Media::File::Track::Audio const* a = back->audioTracks[0];
    EXPECT_EQ(a->file, back);
    EXPECT_EQ(a->index, 1);
    EXPECT_EQ(a->codecId, "aac");
    EXPECT_EQ(a->channelLayout, Vorlix::Conf::ChannelLayout5_1);
    EXPECT_EQ(a->sampleRate, 48000);
    EXPECT_EQ(a->sampleFormat, Vorlix::Conf::SampleFormatFloat);
    ASSERT_NE(back->composition, nullptr);
    EXPECT_EQ(back->composition->video, static_cast<Media::Video const*>(v));
    EXPECT_EQ(back->composition->audio, static_cast<Media::Audio const*>(a));
    EXPECT_EQ(back->composition->videos.size(), 2u);
    ArchiveTest::deleteGraph(back);
}

TEST(MediaRecords, ReferencesOfAnotherTypeAreBadCasts)
{
    struct
    {
        char const* field;
    } const cases[] = {{"composition"}, {"file"}};
    for (auto const& c : cases) {
        Composition::Marker stranger;
        Media::File file;
        Media::File::Track::Audio track;
        track.file = &file;
        file.audioTracks = {&track};
        Composition::Object holder;
        holder.marker = &stranger;
        holder.markers = {&stranger};
        holder.audio = &track;
        file.composition = &holder;
        QByteArray bytes = ArchiveTest::write(&file);
        QString const wanted = QStringLiteral("<%1 type=\"ObjectRef\" value=\"%2\"/>")
                                   .arg(c.field)
                                   .arg(std::string(c.field) == "file" ? file.id : holder.id);
        ASSERT_TRUE(bytes.contains(wanted.toUtf8())) << c.field;
        bytes.replace(wanted.toUtf8(),
            QStringLiteral("<%1 type=\"ObjectRef\" value=\"%2\"/>").arg(c.field).arg(stranger.id).toUtf8());
        Serialize::ObjectStorage storage;
        EXPECT_THROW(ArchiveTest::read(bytes, storage), std::bad_cast) << c.field;
    }
}

TEST(MediaRecords, FileMoveAssignmentTakesTheListsAndKeepsTheTargetId)
{
    Types::String const path(QStringLiteral("a.mp4"));
    Media::File::Track::Video track;
    Media::File source;
    source.path = &path;
    source.format = "mp4";
    source.length = 10;
    source.videoTracks = {&track};
    Media::File const copy(source);
    EXPECT_NE(copy.id, source.id);
    EXPECT_EQ(copy.videoTracks, source.videoTracks);

    Media::File target;
    Serialize::ObjectId const targetId = target.id;
    target = std::move(source);
    EXPECT_EQ(target.id, targetId);
    EXPECT_EQ(target.path, &path);
    EXPECT_EQ(target.format, "mp4");
    EXPECT_EQ(target.length, 10);
    EXPECT_EQ(target.videoTracks.size(), 1u);
    EXPECT_TRUE(source.videoTracks.empty());

    Media::File::Track::Video const trackCopy(track);
    EXPECT_NE(trackCopy.id, track.id);
    EXPECT_EQ(trackCopy.width, 1920);
}

TEST(MediaRecords, FileTargetWritesOnlyItsHeaderAndLogsItsFields)
{
    Types::String const path(QStringLiteral("/tmp/x.mov"));
    Media::FileTarget target;
    target.path = &path;
    target.mainVideoTrack = 1;
    target.mainAudioTrack = 2;
    EXPECT_TRUE(maskedBodyOf(target).isEmpty());
    EXPECT_EQ(target.GetNameInArchive(), "FileTarget");
    std::string const log = logOf(target);
    EXPECT_NE(log.find("mainVideoTrack: 1 mainAudioTrack: 2"), std::string::npos) << log;
    EXPECT_NE(log.find("/tmp/x.mov"), std::string::npos) << log;
    EXPECT_THROW(create("FileTarget"), std::domain_error);
}

TEST(MediaRecords, DefaultSourcesWriteTheirArchivedFieldsOnly)
{
    QStringList const body {"source type=ObjectRef value=0", "from type=int64_t value=0", "to type=int64_t value=0",
        "repeatFirstFrame type=bool value=0", "sourceDuration type=int64_t value=0", "volume type=int32_t value=100",
        "volumeNormalize type=bool value=0", "fadeIn type=int64_t value=0", "fadeOut type=int64_t value=0",
        "effects type=Array size=0", "reversed type=bool value=0"};
    EXPECT_EQ(maskedBodyOf(Media::Source<Media::Video>()), body);
    EXPECT_EQ(maskedBodyOf(Media::Source<Media::Audio>()), body);
    EXPECT_STREQ(Media::Source<Media::Video>::NameInArchive(), "MediaSourceVideo");
    EXPECT_STREQ(Media::Source<Media::Audio>::NameInArchive(), "MediaSourceAudio");
    EXPECT_EQ(Media::Source<Media::Audio>().GetNameInArchive(), "MediaSourceAudio");
    EXPECT_THROW(create("MediaSourceVideo"), std::domain_error);
    EXPECT_THROW(create("MediaSourceAudio"), std::domain_error);
}

TEST(MediaRecords, SourceReadsBackItsElevenFieldsButNoEnvelopes)
{
    Media::File::Track::Video track;
    track.width = 800;
    Effect::Object first, second;
    Animation::VolumeEnvelope volume;
    Animation::TransformationEnvelope crop, move;
    Media::Source<Media::Video> source;
    source.source = &track;
    source.from = 100;
    source.to = 5100;
    source.repeatFirstFrame = true;
    source.sourceDuration = 20000;
    source.volume = 55;
    source.volumeEnvelope = &volume;
    source.volumeNormalize = true;
    source.cropEnvelope = &crop;
    source.moveEnvelope = &move;
    source.fadeIn = 300;
    source.fadeOut = 400;
    source.reversed = true;
    source.effects = {&first, &second};

    RecordBodies::TemporaryRegistration<Media::Source<Media::Video>> const registration("MediaSourceVideo");
    Serialize::ObjectStorage storage;
    auto* back = dynamic_cast<Media::Source<Media::Video>*>(ArchiveTest::read(ArchiveTest::write(&source), storage));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->source, nullptr);
    EXPECT_EQ(back->source->width, 800);
    EXPECT_EQ(back->from, 100);
    EXPECT_EQ(back->to, 5100);
    EXPECT_TRUE(back->repeatFirstFrame);
    EXPECT_EQ(back->sourceDuration, 20000);
    EXPECT_EQ(back->volume, 55);
    EXPECT_TRUE(back->volumeNormalize);
    EXPECT_EQ(back->fadeIn, 300);
    EXPECT_EQ(back->fadeOut, 400);
    EXPECT_TRUE(back->reversed);
    ASSERT_EQ(back->effects.size(), 2u);
    EXPECT_NE(back->effects[0], back->effects[1]);
    EXPECT_EQ(back->volumeEnvelope, nullptr);
    EXPECT_EQ(back->cropEnvelope, nullptr);
    EXPECT_EQ(back->moveEnvelope, nullptr);
    ArchiveTest::deleteGraph(back);
}

TEST(MediaRecords, OverlaySourceKeepsNothingThroughAnArchive)
{
    Animation::TransformationEnvelope move;
    Media::OverlaySource source;
    source.moveEnvelope = &move;
    source.sourcePosition = 10;
    source.sourceDuration = 20;
    EXPECT_TRUE(maskedBodyOf(source).isEmpty());
    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::ISerializable> read(ArchiveTest::read(ArchiveTest::write(&source), storage));
    auto const* back = dynamic_cast<Media::OverlaySource const*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->moveEnvelope, nullptr);
    EXPECT_EQ(back->sourcePosition, 0);
    EXPECT_EQ(back->sourceDuration, 0);
    std::string const log = logOf(source);
    EXPECT_NE(log.find("sourcePosition: 10 sourceDuration: 20"), std::string::npos) << log;
}
