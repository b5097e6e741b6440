#include "CompositionRig.h"
#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"
#include "SnapshotTestSupport.h"

#include "Composition/Controller.h"
#include "Composition/SnapshotRequests.h"
#include "Composition/VideoStreamProvider.h"
#include "Effect/Helper.h"
#include "effects/SettingsFactory.h"
#include "Media/File.h"
#include "Media/OverlaySource.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "transitions/SettingsFactory.h"
#include "Types/Image.h"

#include <libVQtMediaUtil/ImageUtils.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

using namespace CompositionTest;
using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;

namespace {

QString colourClip(QString const& colour, QString const& size)
{
    return Klipwerk::Test::TestMedia::generate(QString("snapshot-%1-%2.mp4").arg(colour, size),
        {"-f", "lavfi", "-i", QString("color=c=%1:size=%2:rate=25:duration=2").arg(colour, size), "-c:v", "libx264",
            "-pix_fmt", "yuv420p"});
}

// Links overlay sources to ranges, as the timeline does for overlay clips.
class OverlayLinker : public Connection::View<Composition::Range, Media::OverlaySource>
{
public:
    OverlayLinker()
        : PubSub::Agent("SnapshotOverlayLinker")
    { }
    void link(Composition::Range const* range, Media::OverlaySource const* source) { addConnection(range, source); }
};

class CompositionSnapshotTest : public ::testing::Test, protected CompositionTest::Controllers
{
protected:
    Composition::Range* clip(Composition::Object* composition, QString const& path, int level, long long from = 0,
        long long to = 2000)
    {
        Media::File* file = files.open(path);
        EXPECT_TRUE(files.waitDone(file));
        auto* source = new Media::Source<Media::Video>;
        source->source = file->videoTracks.front();
        source->from = 0;
        source->to = to - from;
        source->sourceDuration = file->length;
        clips.emplace_back(source);
        Composition::Range* range = timeline.range(composition, from, to, level);
        timeline.link(range, source);
        return range;
    }

    static QImage frameAt(Stream::VideoObject const* request, long long ms)
    {
        RefPtr<Proc::IStreamVideo> const stream = request->impl;
        stream->RequestSeek(ms * 1000, nullptr);
        stream->DoSeek();
        RefPtr<Proc::IDataVideo> const frame = stream->Read();
        return frame ? Vorlix::Util::ImageUtils::FrameToImage(frame) : QImage();
    }

    static void expectColour(QColor const& colour, QColor const& expected)
    {
        EXPECT_NEAR(colour.red(), expected.red(), 16);
        EXPECT_NEAR(colour.green(), expected.green(), 16);
        EXPECT_NEAR(colour.blue(), expected.blue(), 16);
        EXPECT_EQ(colour.alpha(), expected.alpha());
    }

    MediaTest::FileRequester files;
    Media::Video output = CompositionTest::outputVideo(160, 90);
    std::vector<std::unique_ptr<Media::Source<Media::Video>>> clips;
    ClipTimeline timeline;
    OverlayLinker overlays;
    VideoPlayer player;
    SnapshotRequester snapshots;
};

TEST_F(CompositionSnapshotTest, LeftOutRangesShowWhatLiesBeneathOrBlackOnTheMainLevel)
{
    using Level = Composition::CompositionSnapshotRequest::Level;
    Composition::Object* composition = timeline.compose(&output);
    timeline.setLength(composition, 2000);
    Composition::Range* green = clip(composition, colourClip("0x00C000", "160x90"), 16);
    Composition::Range* red = clip(composition, colourClip("0xE00000", "160x90"), 32);
    auto const* video = player.request(composition->video);
    ASSERT_TRUE(player.waitAvailable(video));

    struct Case
    {
        char const* what;
        Level level;
        std::set<Composition::Range const*> excluded;
        QColor expected;
    };
    Case const cases[] = {
        {"everything", Level::Output, {}, QColor(0xE0, 0, 0)},
        {"top map without its level-32 range", Level::TopMap, {red}, QColor(0, 0xC0, 0)},
        {"main map", Level::MainMap, {}, QColor(0, 0xC0, 0)},
        {"level 16 left out becomes black", Level::MainMap, {green}, QColor(0, 0, 0)},
        {"both left out, on black", Level::TopMap, {green, red}, QColor(0, 0, 0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        QImage const image = snapshots.composition(composition->video, 1000, c.level, c.excluded);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(160, 90));
        expectColour(image.pixelColor(80, 45), c.expected);
    }
    // The player gets the range back.
    QImage const played = frameAt(video, 1000);
    ASSERT_FALSE(played.isNull());
    expectColour(played.pixelColor(80, 45), QColor(0xE0, 0, 0));
}

TEST_F(CompositionSnapshotTest, OverlaysAreLeftOutForTheSnapshotOnlyAndRangeSnapshotsKeepAlpha)
{
    using Level = Composition::CompositionSnapshotRequest::Level;
    Composition::Object* composition = timeline.compose(&output);
    timeline.setLength(composition, 2000);
    clip(composition, colourClip("0x00C000", "160x90"), 16);
    Overlay::Preset preset;
    Overlay::Item square;
    square.type = Overlay::Item::Svg;
    square.text = CompositionTest::squareSvg(qRgb(0, 0, 255), 40 * 8); // 40 in the 160 x 90 frame
    preset.items.push_back(square);
    Media::OverlaySource title;
    title.overlay = &preset;
    Composition::Range* titleRange = timeline.range(composition, 500, 1500, 48);
    overlays.link(titleRange, &title);
    auto const* video = player.request(composition->video);
    ASSERT_TRUE(player.waitAvailable(video));

    expectColour(snapshots.composition(composition->video, 1000, Level::Overlays).pixelColor(10, 10),
        QColor(0, 0, 255));
    expectColour(snapshots.composition(composition->video, 1000, Level::Overlays, {titleRange}).pixelColor(10, 10),
        QColor(0, 0xC0, 0));
    expectColour(frameAt(video, 1000).pixelColor(10, 10), QColor(0, 0, 255));

    // Time counts from the range's start; outside the square the picture stays transparent.
    QImage const alone = snapshots.range(titleRange, 0, true);
    ASSERT_EQ(alone.size(), QSize(160, 90));
    expectColour(alone.pixelColor(10, 10), QColor(0, 0, 255));
    EXPECT_EQ(alone.pixelColor(100, 60).alpha(), 0);
    // Past the overlay's end nothing is drawn: still a transparent picture of the frame's size.
    QImage const after = snapshots.range(titleRange, 1200, true);
    ASSERT_EQ(after.size(), QSize(160, 90));
    EXPECT_EQ(after.pixelColor(10, 10).alpha(), 0);
}

TEST_F(CompositionSnapshotTest, RangeSnapshotOutsideTheProjectFrameKeepsTheSourceSize)
{
    Composition::Object* composition = timeline.compose();
    timeline.setLength(composition, 2000);
    Composition::Range* range = clip(composition, colourClip("0x2040E0", "1280x720"), 16);
    auto const* video = player.request(composition->video);
    ASSERT_TRUE(player.waitAvailable(video));

    QImage const own = snapshots.range(range, 500, false);
    EXPECT_EQ(own.size(), QSize(1280, 720));
    QImage const project = snapshots.range(range, 500, true);
    EXPECT_EQ(project.size(), QSize(1920, 1080));
    expectColour(own.pixelColor(640, 360), QColor(0x20, 0x40, 0xE0));
}

TEST_F(CompositionSnapshotTest, UnknownObjectsGetAnAnswerWithoutImage)
{
    Media::Video stranger;
    Composition::Range loose;
    EXPECT_TRUE(snapshots.composition(&stranger, 0, Composition::CompositionSnapshotRequest::Output).isNull());
    EXPECT_TRUE(snapshots.range(&loose, 0, true).isNull());
    EXPECT_EQ(snapshots.answers, 2);
}

} // namespace
