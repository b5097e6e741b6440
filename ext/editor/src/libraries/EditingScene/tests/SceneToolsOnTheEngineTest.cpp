// What the crop and picture-in-picture tools write is what the composition engine shows: their
// transforms go into a clip's crop and move envelopes and come out in a composition snapshot.

#include "CompositionRig.h"
#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"
#include "SnapshotTestSupport.h"

#include "CropSceneTool.h"
#include "FrameItem.h"
#include "PipSceneTool.h"
#include "PixmapItem.h"
#include "SceneHelper.h"

#include "Animation/Item.h"
#include "Animation/KeyValue.h"
#include "Composition/Controller.h"
#include "Effect/Helper.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "Transformation/Object.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QGraphicsScene>
#include <QImage>

#include <functional>
#include <memory>
#include <vector>

using namespace CompositionTest;

namespace {

QColor const red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), yellow(255, 255, 0), grey(0x80, 0x80, 0x80);

// Red, green, blue and yellow quarters (top left, top right, bottom left, bottom right), lossless.
QString quarters()
{
    return Klipwerk::Test::TestMedia::generate("scenetools-quarters-160x90.mkv",
        {"-f", "lavfi", "-i",
            "color=c=black:s=160x90:r=25:d=2,format=rgb24,geq=r='255*eq(lt(X\\,W/2)\\,lt(Y\\,H/2))':g='255*gte(X\\,W/"
            "2)':b='255*lt(X\\,W/2)*gte(Y\\,H/2)'",
            "-c:v", "ffv1", "-pix_fmt", "bgr0"});
}

QString greyClip()
{
    return Klipwerk::Test::TestMedia::generate("scenetools-grey-160x90.mkv",
        {"-f", "lavfi", "-i", "color=c=0x808080:s=160x90:r=25:d=2", "-c:v", "ffv1", "-pix_fmt", "bgr0"});
}

Animation::TransformationEnvelope keyed(QTransform const& transform)
{
    Transformation::Object value;
    value.matrix = Types::Transform::fromQTransform(transform);
    Animation::TransformationEnvelope envelope;
    envelope.addKeyValue({0.0, value});
    return envelope;
}

// The editor's engine with a 160 x 90 project, and the player's editing scene of the same size.
struct Engine : CompositionTest::Controllers
{
    Engine()
        : helper(new QGraphicsScene, nullptr)
    {
        helper.scene()->setSceneRect(0, 0, 160, 90);
    }

    Composition::Range* clip(Composition::Object* composition, QString const& path, int level,
        std::function<void(Media::Source<Media::Video>&)> edit)
    {
        Media::File* file = files.open(path);
        EXPECT_TRUE(files.waitDone(file));
        EXPECT_TRUE(file->isOpened);
        auto* source = new Media::Source<Media::Video>;
        source->source = file->videoTracks.front();
        source->from = 0;
        source->to = 2000;
        source->sourceDuration = file->length;
        edit(*source);
        videoSources.emplace_back(source);
        Composition::Range* range = timeline.range(composition, 0, 2000, level);
        timeline.link(range, source);
        return range;
    }

    // The composed picture at 1 s.
    QImage snapshot(Composition::Object* composition)
    {
        auto const* video = player.request(composition->video);
        EXPECT_TRUE(player.waitAvailable(video));
        return snapshots.composition(composition->video, 1000, Composition::CompositionSnapshotRequest::Output);
    }

    MediaTest::FileRequester files;
    Media::Video output = CompositionTest::outputVideo(160, 90);
    std::vector<std::unique_ptr<Media::Source<Media::Video>>> videoSources;
    std::vector<std::unique_ptr<Animation::TransformationEnvelope>> envelopes;
    ClipTimeline timeline;
    VideoPlayer player;
    SnapshotRequester snapshots;
    SceneHelper helper;
};

struct Probe
{
    double x, y; // of the picture, 0..1
    QColor colour;
};

void expectProbes(QImage const& image, std::vector<Probe> const& probes)
{
    ASSERT_EQ(image.size(), QSize(160, 90));
    for (Probe const& probe : probes) {
        QColor const colour
            = image.pixelColor(static_cast<int>(probe.x * image.width()), static_cast<int>(probe.y * image.height()));
        SCOPED_TRACE(testing::Message() << "at " << probe.x << ", " << probe.y << ": " << colour.name().toStdString());
        EXPECT_NEAR(colour.red(), probe.colour.red(), 16);
        EXPECT_NEAR(colour.green(), probe.colour.green(), 16);
        EXPECT_NEAR(colour.blue(), probe.colour.blue(), 16);
    }
}

TEST(SceneToolsOnTheEngine, TheCropFrameFillsThePicture)
{
    struct Case
    {
        char const* what;
        QRectF frame; // on the editing scene
        double angle; // of the picture under it
        QColor topLeft, topRight, bottomLeft, bottomRight;
    };
    Case const cases[] = {
        {"left half", QRectF(0, 0, 80, 90), 0, red, red, blue, blue},
        {"upper left quarter", QRectF(0, 0, 80, 45), 0, red, red, red, red},
        {"lower right quarter", QRectF(80, 45, 80, 45), 0, yellow, yellow, yellow, yellow},
        {"the middle", QRectF(40, 22.5, 80, 45), 0, red, green, blue, yellow},
        // Turned clockwise, the picture's top left quarter comes to the top right.
        {"inside a turned picture", QRectF(60, 25, 40, 40), 90, blue, red, yellow, green},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        CropSceneTool tool(CropSceneTool::FreeAspect);
        auto* image = new PixmapItem(QPixmap(160, 90));
        auto* frame = new FrameItem;
        frame->setRect(image->sceneBoundingRect());
        tool.load(&engine.helper, image, frame, QTransform());
        // Where the user turned the picture and dragged the frame.
        tool.setAngle(c.angle);
        frame->setPos(c.frame.topLeft());
        frame->setTransform(
            QTransform::fromScale(c.frame.width() / frame->rect().width(), c.frame.height() / frame->rect().height()));

        engine.envelopes.push_back(std::make_unique<Animation::TransformationEnvelope>(keyed(tool.transform())));
        Animation::TransformationEnvelope const* crop = engine.envelopes.back().get();
        Composition::Object* composition = engine.timeline.compose(&engine.output);
        engine.timeline.setLength(composition, 2000);
        engine.clip(composition, quarters(), 16, [crop](auto& source) { source.cropEnvelope = crop; });

        expectProbes(engine.snapshot(composition),
            {{0.25, 0.25, c.topLeft}, {0.75, 0.25, c.topRight}, {0.25, 0.75, c.bottomLeft},
                {0.75, 0.75, c.bottomRight}});
    }
}

TEST(SceneToolsOnTheEngine, TheOverlayLandsWhereThePictureInPictureItemIs)
{
    struct Case
    {
        char const* what;
        QRectF placed; // where the item is scaled to on the editing scene
        double angle; // then turned about its middle
        std::vector<Probe> probes;
    };
    Case const cases[] = {
        {"half size in the upper left quarter", QRectF(0, 0, 80, 45), 0,
            {{0.125, 0.125, red}, {0.375, 0.125, green}, {0.125, 0.375, blue}, {0.375, 0.375, yellow},
                {0.75, 0.25, grey}, {0.25, 0.75, grey}, {0.75, 0.75, grey}}},
        // A quarter turn clockwise stands the 80 x 45 picture upright: 45 x 80 about the middle.
        {"half size in the middle, turned", QRectF(40, 22.5, 80, 45), 90,
            {{91.25 / 160, 25 / 90.0, red}, {91.25 / 160, 65 / 90.0, green}, {68.75 / 160, 65 / 90.0, yellow},
                {68.75 / 160, 25 / 90.0, blue}, {0.25, 0.5, grey}, {0.75, 0.5, grey}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        PipSceneTool tool(PipSceneTool::Rotating);
        auto* item = new PixmapItem(QPixmap(160, 90));
        tool.load(&engine.helper, item, QTransform());
        // Where the user dragged and turned the item.
        item->setTransform(QTransform::fromScale(c.placed.width() / 160, c.placed.height() / 90)
            * QTransform::fromTranslate(c.placed.x(), c.placed.y()));
        QPointF const middle = c.placed.center();
        item->setTransform(item->transform() * QTransform::fromTranslate(-middle.x(), -middle.y())
            * QTransform().rotate(c.angle) * QTransform::fromTranslate(middle.x(), middle.y()));

        engine.envelopes.push_back(std::make_unique<Animation::TransformationEnvelope>(keyed(tool.transform())));
        Animation::TransformationEnvelope const* move = engine.envelopes.back().get();
        Composition::Object* composition = engine.timeline.compose(&engine.output);
        engine.timeline.setLength(composition, 2000);
        engine.clip(composition, greyClip(), 16, [](auto&) {});
        engine.clip(composition, quarters(), 32, [move](auto& source) { source.moveEnvelope = move; });

        expectProbes(engine.snapshot(composition), c.probes);
    }
}

} // namespace
