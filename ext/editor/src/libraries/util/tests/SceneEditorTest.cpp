#include "EditorTestModel.h"

#include "Effect/Crop.h"
#include "Effect/Transpose.h"
#include "Media/File.h"
#include "SceneEditor.h"
#include "SceneHelper.h"
#include "Types/Image.h"

#include <libVQtUtil/ExclusiveService.h>

#include <QGraphicsScene>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace Klipwerk::Test;

void expectSize(QSizeF const& size, double width, double height)
{
    EXPECT_NEAR(size.width(), width, 1e-9);
    EXPECT_NEAR(size.height(), height, 1e-9);
}

TEST(SceneSizes, TheTimelinePictureFitsTheLargestScene)
{
    struct Row
    {
        int width, height;
        double sceneWidth, sceneHeight;
    };
    Row const rows[] = {{1920, 1080, 800, 450}, {640, 480, 800, 600}, {1080, 1920, 450, 800}, {400, 400, 800, 800}};
    auto const delegate = timelineSizeDelegate();
    for (Row const& row : rows) {
        SCOPED_TRACE(row.width);
        Timeline::Object timeline;
        timeline.width = row.width;
        timeline.height = row.height;
        Editor::Object object;
        object.timeline = &timeline;
        expectSize(delegate(&object), row.sceneWidth, row.sceneHeight);
    }
    Editor::Object none;
    expectSize(delegate(&none), -1, -1);
}

class ClipSizes : public ::testing::Test
{
protected:
    ClipSizes()
    {
        clip.file = &file;
        clip.timeline = &timeline;
        object.timeline = &timeline;
        object.clips = {&clip};
    }
    ~ClipSizes() override { clear(); }
    void clear()
    {
        for (Effect::Object const* effect : clip.effects)
            delete effect;
        clip.effects.clear();
        for (auto* track : file.videoTracks)
            delete track;
        file.videoTracks.clear();
    }
    void setTrack(int width, int height, int aspectX, int aspectY)
    {
        auto* track = new Media::File::Track::Video;
        track->width = width;
        track->height = height;
        track->aspectX = aspectX;
        track->aspectY = aspectY;
        file.videoTracks.push_back(track);
    }
    void add(Effect::Object* effect) { clip.effects.push_back(effect); }
    static Effect::Transpose* turn(int angle)
    {
        auto* transpose = new Effect::Transpose;
        transpose->angle = angle;
        return transpose;
    }

    Timeline::Object timeline;
    Timeline::Clip clip;
    Media::File file;
    Editor::Object object;
};

TEST_F(ClipSizes, TheClipPictureFollowsItsAspectCropAndTransposition)
{
    struct Row
    {
        char const* name;
        int width, height, aspectX, aspectY;
        std::vector<int> angles;
        double sceneWidth, sceneHeight;
    };
    Row const rows[] = {
        {"square pixels", 1920, 1080, 1, 1, {}, 800, 450},
        {"4:3 pixels widen 1440 to 1920", 1440, 1080, 4, 3, {}, 800, 450},
        {"an aspect of N:0 counts as square", 1440, 1080, 4, 0, {}, 800, 600},
        {"an unknown aspect counts as square", 1440, 1080, 0, 1, {}, 800, 600},
        {"turned by 90", 1920, 1080, 1, 1, {90}, 450, 800},
        {"turned by 270", 1920, 1080, 1, 1, {270}, 450, 800},
        {"turned by 180", 1920, 1080, 1, 1, {180}, 800, 450},
        {"turned twice", 1920, 1080, 1, 1, {90, -90}, 800, 450},
    };
    auto const delegate = clipSizeDelegate({});
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        clear();
        setTrack(row.width, row.height, row.aspectX, row.aspectY);
        for (int angle : row.angles)
            add(turn(angle));
        expectSize(delegate(&object), row.sceneWidth, row.sceneHeight);
    }
}

TEST_F(ClipSizes, IgnoredEffectTypesAreSkippedWhereverTheyStand)
{
    setTrack(1920, 1080, 1, 1);
    // The left half of the picture, stretched over the frame and a little rotated.
    auto* crop = new Effect::Crop;
    crop->transform = Types::Transform::fromQTransform(QTransform::fromScale(2, 1) * QTransform().rotate(10));
    add(crop);
    add(turn(90));
    // 960 x 1080, turned: 1080 x 960.
    expectSize(clipSizeDelegate({})(&object), 800, 800.0 * 960 / 1080);
    expectSize(clipSizeDelegate({Effect::Crop::TYPE_ID})(&object), 450, 800);
    expectSize(clipSizeDelegate({Effect::Transpose::TYPE_ID})(&object), 800.0 * 960 / 1080, 800);
    std::swap(clip.effects.front(), clip.effects.back());
    expectSize(clipSizeDelegate({Effect::Crop::TYPE_ID})(&object), 450, 800);

    Editor::Object empty;
    empty.timeline = &timeline;
    expectSize(clipSizeDelegate({})(&empty), -1, -1);
    clip.file = nullptr;
    expectSize(clipSizeDelegate({})(&object), -1, -1);
}

TEST(SceneEditTime, TheMarkerIsHeldInsideTheClipRange)
{
    EditorModel model;
    Timeline::Clip const* clip = model.lowClip();
    long long const from = clip->range->from;
    struct Row
    {
        long long marker;
        long long time;
    };
    Row const rows[] = {{from - 500, 0}, {from, 0}, {from + 1200, 1200}, {from + 3000, 2999}, {from + 9000, 2999}};
    for (Row const& row : rows) {
        model.marker.position = row.marker;
        EXPECT_EQ(SceneEditor::clipEditTime(clip), row.time) << row.marker;
    }
    model.composition.marker = nullptr;
    EXPECT_EQ(SceneEditor::clipEditTime(clip), 0);
}

class SceneEditing : public ::testing::Test
{
protected:
    SceneEditing()
    {
        editor.setSceneHelper(&scene);
        editor.setBackgroundDelegate([this](Timeline::Clip const* clip, long long time) {
            renders.push_back({clip, time});
            QPixmap picture(160, 90);
            picture.fill(Qt::red);
            return noPicture ? nullptr : std::make_unique<Types::Image const>(picture);
        });
        // The panel takes the scene when it loads, as scene tools do.
        QObject::connect(&editor, &AbstractEditor::load, [this] { editor.sceneClient()->use(); });
    }

    Editor::Controller engine;
    EditorModel model;
    PanelEditor panel {model};
    SceneHelper scene {new QGraphicsScene, nullptr};
    SceneEditor editor {panel.editor, panel.object()};
    std::vector<std::pair<Timeline::Clip const*, long long>> renders;
    bool noPicture = false;
};

TEST_F(SceneEditing, BackgroundRequestsMergeAndALoadRendersOnlyWhenNeeded)
{
    model.marker.position = model.lowClip()->range->from + 500;
    model.select({model.lowClip()});
    EXPECT_EQ(scene.scene()->sceneRect(), QRectF(0, 0, 800, 450));
    ASSERT_TRUE(spinUntil([&] { return renders.size() == 1; }));
    EXPECT_EQ(renders[0].first, model.lowClip());
    EXPECT_EQ(renders[0].second, model.lowClip()->range->from + 500);
    EXPECT_EQ(scene.sceneBackground().size(), QSize(800, 450));

    editor.scheduleBackground();
    editor.scheduleBackground();
    ASSERT_TRUE(spinUntil([&] { return renders.size() == 2; }));
    runFor(30);
    EXPECT_EQ(renders.size(), 2u);

    // Held scene, right size, a picture last time: no new render.
    model.select({model.lowClip()});
    runFor(30);
    EXPECT_EQ(renders.size(), 2u);
    editor.enableBackgroundPreview(true);
    model.select({model.lowClip()});
    ASSERT_TRUE(spinUntil([&] { return renders.size() == 3; }));
    editor.enableBackgroundPreview(false);

    // A render without a picture keeps the old one and asks again at the next load.
    noPicture = true;
    editor.scheduleBackground();
    ASSERT_TRUE(spinUntil([&] { return renders.size() == 4; }));
    EXPECT_FALSE(scene.sceneBackground().isNull());
    model.select({model.lowClip()});
    ASSERT_TRUE(spinUntil([&] { return renders.size() == 5; }));
}

TEST_F(SceneEditing, OnlyForeignSceneChangesMakeTheSceneUnavailable)
{
    QSignalSpy lost(&editor, &SceneEditor::sceneBecomeUnavailable);
    model.select({model.lowClip()});
    ASSERT_TRUE(spinUntil([&] { return renders.size() == 1; }));
    // Another size of picture: the editor sets the rectangle and the background itself.
    model.timeline.width = 640;
    model.timeline.height = 480;
    model.select({model.highClip()});
    ASSERT_TRUE(spinUntil([&] { return renders.size() == 2; }));
    EXPECT_EQ(scene.scene()->sceneRect(), QRectF(0, 0, 800, 600));
    EXPECT_EQ(lost.count(), 0);

    struct Row
    {
        char const* name;
        std::function<void()> change;
    };
    Row const rows[] = {
        {"foreign background", [&] { scene.setSceneBackground(QPixmap(10, 10)); }},
        {"foreign rectangle", [&] { scene.scene()->setSceneRect(0, 0, 10, 10); }},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        lost.clear();
        engine.scheduleApply(panel.object());
        ASSERT_TRUE(engine.isApplyScheduled(panel.object()));
        row.change();
        EXPECT_EQ(lost.count(), 1);
        EXPECT_FALSE(engine.isApplyScheduled(panel.object()));
    }

    // Without clips to edit nothing is lost.
    model.select({});
    lost.clear();
    scene.setSceneBackground(QPixmap(20, 20));
    EXPECT_EQ(lost.count(), 0);
}

} // namespace
