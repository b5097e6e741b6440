// What the pan-and-zoom tool adds is what the composition engine shows: the crop envelope of an
// added "zoom_in" goes into a clip of a generated picture and comes out in composition snapshots.

#include "SceneToolTestSupport.h"

#include "CompositionRig.h"
#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"
#include "SnapshotTestSupport.h"

#include "SceneTools/ZoomControlEditor.h"

#include "Animation/Item.h"
#include "Composition/Marker.h"
#include "Composition/MarkerView.h"
#include "EditPlaybackTracker.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "Playback/Details/ObjectViewBase.h"
#include "Playback/Object.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Envelope = Animation::TransformationEnvelope;

QColor const red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), yellow(255, 255, 0), grey(0x80, 0x80, 0x80);

// Grey with red, green, blue and yellow quarters (top left, top right, bottom left, bottom right) of its
// middle half, lossless.
QString middleQuarters()
{
    char const* inside = "gte(X\\,W/4)*lt(X\\,3*W/4)*gte(Y\\,H/4)*lt(Y\\,3*H/4)";
    QString const r = QString("255*%1*(lt(X\\,W/2)*lt(Y\\,H/2)+gte(X\\,W/2)*gte(Y\\,H/2))+128*(1-%1)").arg(inside);
    QString const g = QString("255*%1*gte(X\\,W/2)+128*(1-%1)").arg(inside);
    QString const b = QString("255*%1*lt(X\\,W/2)*gte(Y\\,H/2)+128*(1-%1)").arg(inside);
    return Klipwerk::Test::TestMedia::generate("keyframes-middle-quarters-160x96.mkv",
        {"-f", "lavfi", "-i",
            QString("color=c=black:s=160x96:r=25:d=2,format=rgb24,geq=r='%1':g='%2':b='%3'").arg(r, g, b), "-c:v",
            "ffv1", "-pix_fmt", "bgr0"});
}

// The tool on the editor engine and the timeline controller, with the snapshot stand-in: what it adds
// at 1 s on a 4 s clip of a 100 s source.
class ToolRun : public SceneToolTest::SceneToolFixture
{
public:
    void TestBody() override { }

    std::unique_ptr<Envelope> zoomIn()
    {
        Media::File::Track::Video track;
        track.width = 160;
        track.height = 90;
        media.file.videoTracks.push_back(&track);
        Playback::Object playback;
        playback.position = timeline->composition->marker;
        owner.own(&playback);
        std::unique_ptr<Envelope> added;
        {
            ZoomControlEditor tool;
            tool.playbackTracker().setPlayback(&playback);
            attach(tool);
            Composition::MarkerView markers;
            markers.observe(timeline->composition->marker);
            {
                auto chain = markers.change(timeline->composition->marker);
                chain->position = 1000;
                chain->user = true;
            }
            SceneToolTest::settle();
            for (QAbstractButton* button : tool.presetGroup()->buttons()) {
                if (button->property("preset").toString() == "zoom_in")
                    button->setChecked(true);
            }
            tool.addPreset();
            SceneToolTest::settle();
            if (video->cropEnvelope)
                added = std::make_unique<Envelope>(*video->cropEnvelope);
        }
        owner.forget(&playback);
        media.file.videoTracks.clear();
        return added;
    }

    struct Owner : Playback::Details::ObjectViewBase
    {
        Owner()
            : PubSub::Agent("ZoomToolEngineTest::Owner")
        { }
        void own(Playback::Object* playback) { doAdd(playback, true); }
        void forget(Playback::Object* playback) { doRemove(playback); }
    } owner;
};

// The engine with a 160 x 96 project.
struct Engine : CompositionTest::Controllers
{
    Composition::Range* clip(Composition::Object* composition, QString const& path, Envelope const* crop)
    {
        Media::File* file = files.open(path);
        EXPECT_TRUE(files.waitDone(file));
        EXPECT_TRUE(file->isOpened);
        auto* source = new Media::Source<Media::Video>;
        source->source = file->videoTracks.front();
        source->from = 0;
        source->to = 2000;
        source->sourceDuration = file->length;
        source->cropEnvelope = crop;
        videoSources.emplace_back(source);
        Composition::Range* range = timeline.range(composition, 0, 2000, 16);
        timeline.link(range, source);
        return range;
    }

    QImage snapshot(Composition::Object* composition, long long time)
    {
        auto const* video = player.request(composition->video);
        EXPECT_TRUE(player.waitAvailable(video));
        return snapshots.composition(composition->video, time, Composition::CompositionSnapshotRequest::Output);
    }

    MediaTest::FileRequester files;
    Media::Video output = CompositionTest::outputVideo(160, 96);
    std::vector<std::unique_ptr<Media::Source<Media::Video>>> videoSources;
    CompositionTest::ClipTimeline timeline;
    CompositionTest::VideoPlayer player;
    CompositionTest::SnapshotRequester snapshots;
};

struct Probe
{
    double x, y; // of the picture, 0..1
    QColor colour;
};

void expectProbes(QImage const& image, std::vector<Probe> const& probes)
{
    ASSERT_EQ(image.size(), QSize(160, 96));
    for (Probe const& probe : probes) {
        QColor const colour = image.pixelColor(int(probe.x * image.width()), int(probe.y * image.height()));
        SCOPED_TRACE(testing::Message() << "at " << probe.x << ", " << probe.y << ": " << colour.name().toStdString());
        EXPECT_NEAR(colour.red(), probe.colour.red(), 16);
        EXPECT_NEAR(colour.green(), probe.colour.green(), 16);
        EXPECT_NEAR(colour.blue(), probe.colour.blue(), 16);
    }
}

TEST(ZoomToolOnTheEngine, AZoomInEndsWithTheMiddleHalfOfThePictureFillingTheFrame)
{
    std::unique_ptr<Envelope> crop;
    {
        ToolRun run;
        crop = run.zoomIn();
    }
    ASSERT_NE(crop, nullptr);
    ASSERT_EQ(crop->keyValues.size(), 2u);
    // Of a 100 s source at 1 s: the steps 0.01 and 0.03. The 2 s source of the engine's clip shows the
    // start key at its start and the end key from 60 ms on.
    Engine engine;
    Composition::Object* composition = engine.timeline.compose(&engine.output);
    engine.timeline.setLength(composition, 2000);
    engine.clip(composition, middleQuarters(), crop.get());

    std::vector<Probe> const corners = {{0.05, 0.05, grey}, {0.95, 0.05, grey}, {0.05, 0.95, grey}, {0.95, 0.95, grey},
        {0.3, 0.3, red}, {0.7, 0.7, yellow}};
    expectProbes(engine.snapshot(composition, 0), corners);
    expectProbes(engine.snapshot(composition, 1000),
        {{0.05, 0.05, red}, {0.95, 0.05, green}, {0.05, 0.95, blue}, {0.95, 0.95, yellow}, {0.45, 0.45, red},
            {0.55, 0.55, yellow}});
}

} // namespace
