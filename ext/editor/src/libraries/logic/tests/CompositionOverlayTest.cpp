#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"

#include "Composition/Controller.h"
#include "Composition/VideoStreamProvider.h"
#include "Effect/Helper.h"
#include "Media/File.h"
#include "Media/OverlaySource.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

#include <libVQtMediaUtil/ImageUtils.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTransform>

using namespace CompositionTest;
using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;

namespace {

QString greenClip()
{
    return Klipwerk::Test::TestMedia::generate("composition-overlay-green.mp4",
        {"-f", "lavfi", "-i", "color=c=0x00C000:size=160x90:rate=25:duration=4", "-c:v", "libx264", "-pix_fmt",
            "yuv420p"});
}

// Links overlay sources to ranges, as the timeline does for overlay clips.
class OverlayLinker : public Connection::View<Composition::Range, Media::OverlaySource>
{
public:
    OverlayLinker()
        : PubSub::Agent("OverlayLinker")
    { }
    void link(Composition::Range const* range, Media::OverlaySource const* source) { addConnection(range, source); }
    void unlink(Composition::Range const* range, Media::OverlaySource const* source)
    {
        removeConnection(range, source);
    }
};

class CompositionOverlayTest : public ::testing::Test
{
protected:
    // A preset of one square of `side` at the frame's top left corner (the 160 x 90 frame is an eighth
    // of the reference frame).
    Media::OverlaySource* square(QRgb colour, double side, std::string const& videoResource = {})
    {
        auto preset = std::make_unique<Overlay::Preset>();
        Overlay::Item item;
        item.type = Overlay::Item::Svg;
        item.text = squareSvg(colour, side * 8);
        preset->items.push_back(item);
        if (!videoResource.empty()) {
            Overlay::Item video;
            video.type = Overlay::Item::Video;
            video.text = "resource=" + videoResource;
            preset->items.push_back(video);
        }
        auto source = std::make_unique<Media::OverlaySource>();
        source->overlay = preset.get();
        presets.push_back(std::move(preset));
        sources.push_back(std::move(source));
        return sources.back().get();
    }

    Composition::Object* greenComposition()
    {
        Media::File* file = files.open(greenClip());
        EXPECT_TRUE(files.waitDone(file));
        Composition::Object* composition = timeline.compose(&output);
        timeline.setLength(composition, 4000);
        auto* clip = new Media::Source<Media::Video>;
        clip->source = file->videoTracks.front();
        clip->from = 0;
        clip->to = 4000;
        clip->sourceDuration = file->length;
        clips.emplace_back(clip);
        timeline.link(timeline.range(composition, 0, 4000, 16), clip);
        return composition;
    }

    static QImage frameAt(Stream::VideoObject const* request, long long ms)
    {
        RefPtr<Proc::IStreamVideo> const stream = request->impl;
        stream->RequestSeek(ms * 1000, nullptr);
        stream->DoSeek();
        RefPtr<Proc::IDataVideo> const frame = stream->Read();
        return frame ? Vorlix::Util::ImageUtils::FrameToImage(frame) : QImage();
    }

    MediaTest::Rig rig;
    Effect::Helper effectHelper;
    Effect::SettingsFactory effectSettings;
    Transition::SettingsFactory transitionSettings;
    Media::SourceController mediaSources;
    Composition::Controller compositions;
    MediaTest::FileRequester files;
    Media::Video output = CompositionTest::outputVideo(160, 90);
    std::vector<std::unique_ptr<Overlay::Preset>> presets;
    std::vector<std::unique_ptr<Media::OverlaySource>> sources;
    std::vector<std::unique_ptr<Media::Source<Media::Video>>> clips;
    ClipTimeline timeline;
    OverlayLinker overlays;
    VideoPlayer player;
};

TEST_F(CompositionOverlayTest, OverlaysAreDrawnByLevelThenZValue)
{
    Composition::Object* composition = greenComposition();
    // Created top first, so the link table alone would stack them the wrong way round.
    Composition::Range* top = timeline.range(composition, 0, 4000, 48, 2);
    Composition::Range* middle = timeline.range(composition, 0, 4000, 48, 1);
    Composition::Range* bottom = timeline.range(composition, 0, 4000, 32, 0);
    Composition::Range* disabled = timeline.range(composition, 0, 4000, 64, 0);
    Composition::Range* late = timeline.range(composition, 3000, 4000, 64, 0);
    timeline.setEnabled(disabled, false);
    overlays.link(top, square(qRgb(255, 255, 0), 20));
    overlays.link(middle, square(qRgb(0, 0, 255), 50));
    overlays.link(bottom, square(qRgb(255, 0, 0), 80));
    overlays.link(disabled, square(qRgb(255, 255, 255), 160));
    overlays.link(late, square(qRgb(255, 0, 255), 160));

    auto const* video = player.request(composition->video);
    ASSERT_TRUE(player.waitAvailable(video));

    struct Probe
    {
        long long ms;
        int x, y;
        QColor expected;
    };
    Probe const probes[] = {
        {1000, 10, 10, QColor(255, 255, 0)},
        {1000, 30, 30, QColor(0, 0, 255)},
        {1000, 70, 70, QColor(255, 0, 0)},
        {1000, 120, 60, QColor(0, 0xC0, 0)},
        {3500, 120, 60, QColor(255, 0, 255)},
    };
    for (Probe const& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.ms << " ms at " << probe.x << "," << probe.y);
        QImage const image = frameAt(video, probe.ms);
        ASSERT_FALSE(image.isNull());
        QColor const colour = image.pixelColor(probe.x, probe.y);
        EXPECT_NEAR(colour.red(), probe.expected.red(), 16);
        EXPECT_NEAR(colour.green(), probe.expected.green(), 16);
        EXPECT_NEAR(colour.blue(), probe.expected.blue(), 16);
    }
}

TEST_F(CompositionOverlayTest, OrderListSkipsDisabledForeignAndLeftOutRanges)
{
    Composition::Object* composition = greenComposition();
    Composition::Object* other = timeline.compose(&output);
    Composition::Range* a = timeline.range(composition, 0, 1000, 48, 2);
    Composition::Range* b = timeline.range(composition, 0, 1000, 48, 1);
    Composition::Range* c = timeline.range(composition, 0, 1000, 32, 5);
    Composition::Range* off = timeline.range(composition, 0, 1000, 32, 0);
    Composition::Range* foreign = timeline.range(other, 0, 1000, 16, 0);
    Composition::Range* leftOut = timeline.range(composition, 0, 1000, 16, 0);
    timeline.setEnabled(off, false);
    Media::OverlaySource* sa = square(qRgb(1, 1, 1), 1);
    Media::OverlaySource* sb = square(qRgb(2, 2, 2), 1);
    Media::OverlaySource* sc = square(qRgb(3, 3, 3), 1);
    Media::OverlaySource* skipped = square(qRgb(4, 4, 4), 1);
    overlays.link(a, sa);
    overlays.link(b, sb);
    overlays.link(c, sc);
    overlays.link(off, square(qRgb(5, 5, 5), 1));
    overlays.link(foreign, square(qRgb(6, 6, 6), 1));
    overlays.link(leftOut, skipped);

    auto const* video = player.request(composition->video);
    ASSERT_TRUE(player.waitAvailable(video));
    Composition::EngineVideo* engine = compositions.videoProvider().engineOf(video);
    ASSERT_NE(engine, nullptr);
    Composition::OverlayList const list = compositions.videoProvider().usedOverlays(engine, {skipped});
    std::vector<Media::OverlaySource const*> order;
    for (auto const& entry : list)
        order.push_back(entry.second.source);
    EXPECT_EQ(order, (std::vector<Media::OverlaySource const*> {sc, sb, sa}));
}

TEST_F(CompositionOverlayTest, AVideoResourceThatNeverArrivesKeepsTheEngineWaiting)
{
    Composition::Object* composition = greenComposition();
    // Two overlays naming the same video share one request; nothing serves it here.
    overlays.link(timeline.range(composition, 0, 1000, 48, 0), square(qRgb(0, 0, 0), 4, "sticker"));
    overlays.link(timeline.range(composition, 1000, 2000, 48, 0), square(qRgb(0, 0, 0), 4, "sticker"));

    auto const* video = player.request(composition->video);
    Composition::EngineVideo* engine = nullptr;
    ASSERT_TRUE(waitFor([&] {
        engine = compositions.videoProvider().engineOf(video);
        return engine && !engine->overlayStreams.empty();
    }));
    idle(300);
    EXPECT_EQ(engine->overlayStreams.size(), 1u);
    EXPECT_EQ(engine->overlayStreams.count("sticker"), 1u);
    EXPECT_FALSE(video->isAvailable);
    EXPECT_FALSE(engine->isReady());
}

} // namespace
