#include "Connection/Synchronizer.h"
#include "Connection/View.h"
#include "Effect/Object.h"
#include "Effect/PictureInPicture.h"
#include "Media/File.h"
#include "Media/FilePreset.h"
#include "Timeline/BuildClips.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace TrackTypes;
using Timeline::buildClipsFromFile;
using Timeline::FileProduct;

namespace {

// A file record with the tracks a test asks for; it owns them.
struct FakeFile
{
    Media::File file;
    std::vector<std::unique_ptr<Media::File::Track::Video>> videos;
    std::vector<std::unique_ptr<Media::File::Track::Audio>> audios;

    explicit FakeFile(long long length) { file.length = length; }

    FakeFile& video(int width, int height, bool image = false)
    {
        videos.push_back(std::make_unique<Media::File::Track::Video>());
        videos.back()->file = &file;
        videos.back()->width = width;
        videos.back()->height = height;
        videos.back()->isImage = image;
        file.videoTracks.push_back(videos.back().get());
        return *this;
    }
    FakeFile& audio()
    {
        audios.push_back(std::make_unique<Media::File::Track::Audio>());
        audios.back()->file = &file;
        file.audioTracks.push_back(audios.back().get());
        return *this;
    }
};

// Publishes the preset of a recording, as the media controller does after reading its metadata.
class PresetSource : public Connection::View<Media::File, FilePreset::Preset>
{
public:
    PresetSource()
        : PubSub::Agent("TimelineTest::PresetSource")
    { }
};

struct PlainCase
{
    char const* name;
    bool video, image, audio;
    TrackType requested;
    TrackType videoTrack; // NoTrack: no video clip
    TrackType audioTrack;
    long long videoDuration;
    bool audioLinked;
};

TEST(TimelineFileProduct, PlainFilesBecomeOneClipPerKind)
{
    PlainCase const cases[] = {
        {"video with sound", true, false, true, NoTrack, MainVideo, VideoAudio, 5000, true},
        {"video with sound on the overlay track", true, false, true, OverlayVideo, OverlayVideo, VideoAudio, 5000,
            true},
        {"sound only", false, false, true, NoTrack, NoTrack, Music, 0, false},
        {"sound only on the linked track", false, false, true, LinkedAudio, NoTrack, LinkedAudio, 0, false},
        {"still image", true, true, false, NoTrack, MainVideo, NoTrack, 4000, false},
        {"still image with sound", true, true, true, NoTrack, MainVideo, VideoAudio, 5000, true},
    };
    for (PlainCase const& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFile f(5000);
        if (c.video)
            f.video(640, 360, c.image);
        if (c.audio)
            f.audio();
        FileProduct const product = buildClipsFromFile(1920, 1080, &f.file, {c.requested, 2});

        ASSERT_EQ(product.video.size(), c.videoTrack == NoTrack ? 0u : 1u);
        ASSERT_EQ(product.audio.size(), c.audioTrack == NoTrack ? 0u : 1u);
        if (!product.video.empty()) {
            Timeline::ClipDescription const& v = product.video.front();
            EXPECT_EQ(v.timing.track, c.videoTrack);
            EXPECT_EQ(v.timing.trackLevel, 2);
            EXPECT_EQ(v.timing.duration, c.videoDuration);
            EXPECT_EQ(v.clip->sourceDuration, c.videoDuration);
            EXPECT_EQ(v.clip->unlimitedDuration, c.image);
            EXPECT_EQ(v.clip->type, Timeline::Clip::VideoClip);
            EXPECT_EQ(v.clip->file, &f.file);
            EXPECT_EQ(v.clip->volume, 100);
        }
        if (!product.audio.empty()) {
            Timeline::ClipDescription const& a = product.audio.front();
            EXPECT_EQ(a.timing.track, c.audioTrack);
            EXPECT_EQ(a.timing.duration, 5000);
            EXPECT_EQ(a.clip->type, Timeline::Clip::AudioClip);
        }
        EXPECT_EQ(product.links.size(), c.audioLinked ? 1u : 0u);
        if (c.audioLinked) {
            Timeline::Link const& link = product.links.at(product.audio.front().clip);
            EXPECT_EQ(link.master, product.video.front().clip);
            EXPECT_EQ(link.offset, 0);
        }
    }
}

Types::ClipInfo info(
    int track, int level, Types::ClipInfo::Position position = Types::ClipInfo::TopLeft, double scale = 0)
{
    Types::ClipInfo result;
    result.type = static_cast<Timeline::Clip::ClipType>(track);
    result.trackLevel = level;
    result.position = position;
    result.pipScale = scale;
    return result;
}

TEST(TimelineFileProduct, RecordingWithCameraFollowsItsPreset)
{
    Connection::Synchronizer links;
    FakeFile f(8000);
    f.video(2880, 1800).video(1280, 720).audio().audio();
    FilePreset::Preset preset;
    preset.video2info[0] = info(MainVideo, 0);
    preset.video2info[1] = info(OverlayVideo, 1, Types::ClipInfo::BottomRight, 0.2);
    preset.audio2info[0] = info(OverlayVideo, 1);
    preset.audio2info[1] = info(LinkedAudio, 0);
    PresetSource source;
    source.addConnection(&f.file, &preset);

    FileProduct const product = buildClipsFromFile(1920, 1080, &f.file, {NoTrack, 0});
    ASSERT_EQ(product.video.size(), 2u);
    ASSERT_EQ(product.audio.size(), 2u);
    Timeline::Clip const* screen = product.video[0].clip;
    Timeline::Clip const* camera = product.video[1].clip;
    EXPECT_EQ(product.video[1].timing.track, OverlayVideo);
    EXPECT_EQ(product.video[1].timing.trackLevel, 1);
    EXPECT_EQ(camera->mediaTrack, 1);

    // Camera picture 384 x 216 at (1344, 864) inside the main picture, which starts 96 px in.
    ASSERT_EQ(camera->effects.size(), 1u);
    auto const* pip = dynamic_cast<Effect::PictureInPicture const*>(camera->effects.front());
    ASSERT_NE(pip, nullptr);
    EXPECT_EQ(pip->id, 12u);
    EXPECT_NEAR(pip->transform.m11, 0.2, 1e-9);
    EXPECT_NEAR(pip->transform.m22, 0.2, 1e-9);
    EXPECT_NEAR(pip->transform.m31, 1440.0 / 1920.0, 1e-9);
    EXPECT_NEAR(pip->transform.m32, 864.0 / 1080.0, 1e-9);
    EXPECT_TRUE(screen->effects.empty());

    Timeline::Clip const* cameraMic = product.audio[0].clip;
    Timeline::Clip const* otherMic = product.audio[1].clip;
    EXPECT_EQ(product.audio[0].timing.track, VideoAudio);
    EXPECT_EQ(product.audio[1].timing.track, LinkedAudio);
    ASSERT_EQ(product.links.size(), 3u);
    EXPECT_EQ(product.links.at(cameraMic).master, camera);
    EXPECT_EQ(product.links.at(otherMic).master, screen);
    EXPECT_EQ(product.links.at(camera).master, screen);
    source.removeSource(&f.file);
}

TEST(TimelineFileProduct, PictureInPictureCorners)
{
    struct Corner
    {
        int position;
        double x, y;
    };
    Corner const corners[] = {{0, 0, 0}, {1, 1344, 864}, {2, 1344, 0}, {3, 0, 0}, {4, 0, 864}};
    QSizeF const main(1728, 1080);
    auto const [w, h] = Timeline::CalculatePipSize(main, QSizeF(1280, 720), 0.2);
    EXPECT_DOUBLE_EQ(w, 384);
    EXPECT_DOUBLE_EQ(h, 216);
    for (Corner const& c : corners) {
        SCOPED_TRACE(c.position);
        auto const [x, y]
            = Timeline::CalculatePipOffset(main, QSizeF(w, h), static_cast<Types::ClipInfo::Position>(c.position));
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
    }
    // A camera without a picture gets no size rather than a division by zero.
    auto const [zw, zh] = Timeline::CalculatePipSize(main, QSizeF(0, 0), 0.2);
    EXPECT_EQ(zw, 0.0);
    EXPECT_EQ(zh, 0.0);
}

} // namespace
