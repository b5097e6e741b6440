#include "SceneToolTestSupport.h"

#include "SceneTools/CropControlEditor.h"

#include "Composition/Marker.h"
#include "Composition/MarkerView.h"
#include "CropSceneTool.h"
#include "EditorStylingObject.h"
#include "Effect/ChromaKey.h"
#include "Effect/Crop.h"
#include "Effect/Opacity.h"
#include "Effect/Transpose.h"
#include "FrameItem.h"
#include "PixmapItem.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <cmath>

namespace {

using namespace SceneToolTest;

// The crop a crop frame over the whole picture gives once the picture is turned by `degrees`.
QTransform cropTurnedBy(double degrees)
{
    SceneHelper helper(new QGraphicsScene, nullptr);
    CropSceneTool tool(CropSceneTool::FreeAspect);
    QPixmap picture(800, 450);
    picture.fill(Qt::gray);
    auto* frame = new FrameItem;
    frame->setRect(picture.rect());
    tool.load(&helper, new PixmapItem(picture), frame, QTransform());
    tool.setAngle(degrees);
    return tool.transform();
}

bool near(QColor const& a, QColor const& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The crop tool on the engine's controllers: the clip's file has a 640 x 360 video track, so the
// editing scene is 800 x 450, the project frame's shape.
class CropTool : public SceneToolFixture
{
protected:
    CropTool()
    {
        track.width = 640;
        track.height = 360;
        media.file.videoTracks.push_back(&track);
        styling.penWidth = 1;
        styling.handleSizeSetting = 8;
        styling.frameBrush = Qt::transparent;
        styling.frameBrushHighlighted = Qt::transparent;
        styling.framePen = QColor(255, 0, 255);
        styling.framePenHighlighted = QColor(255, 0, 255);
        styling.handlePen = QColor(255, 128, 0);
        styling.handlePenHighlighted = QColor(255, 128, 0);
        styling.shading = QColor(0, 0, 0, 128);
        styling.rebuildMap();
        sceneHelper.setStylingObject(&styling);
        snapshots.size = QSize(640, 360);
    }
    ~CropTool() override
    {
        settle();
        media.file.videoTracks.clear();
    }

    // Switches the tool on for the video clip and waits for the clip's picture under the frame.
    void open(CropControlEditor& tool)
    {
        int const before = snapshots.rangeRequests;
        attach(tool);
        ASSERT_TRUE(waitFor([&] { return snapshots.rangeRequests > before; })) << "no picture was asked for";
        settle();
    }
    void waitForApply(CropControlEditor& tool)
    {
        ASSERT_TRUE(waitFor([&] { return !editors.isApplyScheduled(tool.editorObject()); }));
        settle();
    }
    static bool waitFor(std::function<bool()> const& condition)
    {
        QDeadlineTimer const deadline(5000);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        }
        return true;
    }

    // Appends effects to the video clip, as another editor would.
    void addEffects(std::vector<Effect::Object*> const& added)
    {
        auto chain = static_cast<Message::View<Timeline::Clip>*>(&client)->change(video);
        for (Effect::Object* effect : added)
            chain->effects.push_back(effect);
        settle();
    }
    // Where the player's marker stands, in the composition.
    void moveMarker(long long position)
    {
        ASSERT_TRUE(timeline->composition && timeline->composition->marker);
        markers.observe(timeline->composition->marker);
        auto chain = markers.change(timeline->composition->marker);
        chain->position = position;
        chain->user = false;
        settle();
    }
    static Effect::Crop* crop(QTransform const& transform)
    {
        auto* effect = new Effect::Crop;
        effect->transform = Types::Transform::fromQTransform(transform);
        return effect;
    }

    std::vector<Effect::Object const*> effectsOfId(uint32_t id) const
    {
        std::vector<Effect::Object const*> found;
        for (Effect::Object const* effect : video->effects) {
            if (effect && effect->id == id)
                found.push_back(effect);
        }
        return found;
    }
    Effect::Crop const* onlyCrop() const
    {
        auto const crops = effectsOfId(Effect::Crop::TYPE_ID);
        return crops.size() == 1 ? dynamic_cast<Effect::Crop const*>(crops.front()) : nullptr;
    }

    static QDoubleSpinBox* spinBox(CropControlEditor& tool)
    {
        return tool.findChild<QDoubleSpinBox*>(QStringLiteral("angleSpinBox"));
    }
    static QSlider* slider(CropControlEditor& tool) { return tool.findChild<QSlider*>(QStringLiteral("angleSlider")); }

    QImage renderScene() const
    {
        QRectF const area = scene->sceneRect();
        QImage image(area.size().toSize(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene->render(&painter, QRectF(QPointF(0, 0), area.size()), area, Qt::IgnoreAspectRatio);
        return image;
    }

    Composition::MarkerView markers;
    Media::File::Track::Video track;
    EditorStylingObject styling;
};

void expectTransform(QTransform const& actual, QTransform const& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.m11(), expected.m11(), tolerance);
    EXPECT_NEAR(actual.m12(), expected.m12(), tolerance);
    EXPECT_NEAR(actual.m21(), expected.m21(), tolerance);
    EXPECT_NEAR(actual.m22(), expected.m22(), tolerance);
    EXPECT_NEAR(actual.dx(), expected.dx(), tolerance);
    EXPECT_NEAR(actual.dy(), expected.dy(), tolerance);
}

TEST_F(CropTool, ThePanelIsTheCropFormWithARotationRangeOfFortyFiveDegrees)
{
    CropControlEditor tool;
    EXPECT_EQ(tool.objectName(), QStringLiteral("CropControlPanel"));
    EXPECT_EQ(tool.property("styleHint").toString(), QStringLiteral("panel"));
    EXPECT_EQ(tool.property("panel").toString(), QStringLiteral("crop"));
    EXPECT_EQ(tool.property("headerText").toString(), QStringLiteral("Crop"));
    EXPECT_EQ(tool.managedEffectIds(), QSet<int> {int(Effect::Crop::TYPE_ID)});

    auto* layout = tool.findChild<QGridLayout*>(QStringLiteral("gridLayout_4"));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->contentsMargins(), QMargins(48, 14, 16, 16));
    EXPECT_EQ(layout->horizontalSpacing(), 16);
    EXPECT_EQ(layout->verticalSpacing(), 12);
    auto* label = tool.findChild<QLabel*>(QStringLiteral("labelRotation"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Rotation:"));
    auto* apply = tool.findChild<QPushButton*>(QStringLiteral("applyButton"));
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(apply->text(), QStringLiteral("Apply"));

    QSlider* angles = slider(tool);
    ASSERT_NE(angles, nullptr);
    EXPECT_EQ(angles->minimum(), -450);
    EXPECT_EQ(angles->maximum(), 450);
    EXPECT_EQ(angles->singleStep(), 5);
    EXPECT_EQ(angles->pageStep(), 100);
    QDoubleSpinBox* degrees = spinBox(tool);
    ASSERT_NE(degrees, nullptr);
    EXPECT_EQ(degrees->minimum(), -45.0);
    EXPECT_EQ(degrees->maximum(), 45.0);
    EXPECT_EQ(degrees->decimals(), 1);
    EXPECT_EQ(degrees->singleStep(), 0.5);
    EXPECT_EQ(degrees->suffix(), QStringLiteral(" deg"));

    label->setText(QString());
    tool.retranslate();
    EXPECT_EQ(label->text(), QStringLiteral("Rotation:"));
}

TEST_F(CropTool, RotationControlsFollowEachOtherAndTurnThePicture)
{
    struct Case
    {
        char const* name;
        std::function<void(CropControlEditor&)> act;
        double degrees;
        int tenths;
    };
    Case const cases[] = {
        {"typing 12.34 keeps one decimal",
            [](CropControlEditor& tool) {
                spinBox(tool)->selectAll();
                QTest::keyClicks(spinBox(tool), QStringLiteral("12.34"));
            },
            12.3, 123},
        {"the slider counts tenths", [](CropControlEditor& tool) { slider(tool)->setValue(-7); }, -0.7, -7},
        {"a step up is half a degree", [](CropControlEditor& tool) { QTest::keyClick(spinBox(tool), Qt::Key_Up); }, 0.5,
            5},
        {"a page of the slider is ten degrees",
            [](CropControlEditor& tool) { QTest::keyClick(slider(tool), Qt::Key_PageUp); }, 10.0, 100},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CropControlEditor tool;
        open(tool);
        ASSERT_NE(tool.frameItem(), nullptr);
        ASSERT_DOUBLE_EQ(spinBox(tool)->value(), 0.0);
        c.act(tool);
        EXPECT_DOUBLE_EQ(spinBox(tool)->value(), c.degrees);
        EXPECT_EQ(slider(tool)->value(), c.tenths);
        EXPECT_NEAR(tool.cropSceneTool()->angle(), c.degrees, 1e-9);
        EXPECT_TRUE(editors.isApplyScheduled(tool.editorObject())) << "a turn by the user is written";
    }
}

TEST_F(CropTool, AClipsCropAngleIsShownWithinFortyFiveDegreesEitherWay)
{
    struct Case
    {
        double clipAngle;
        double shown;
        int tenths;
    };
    Case const cases[] = {{350, -10.0, -100}, {-20, -20.0, -200}, {12.3, 12.3, 123}, {60, 45.0, 450}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.clipAngle);
        addEffects({crop(cropTurnedBy(c.clipAngle))});
        CropControlEditor tool;
        open(tool);
        EXPECT_NEAR(spinBox(tool)->value(), c.shown, 1e-9);
        EXPECT_EQ(slider(tool)->value(), c.tenths);
        EXPECT_NEAR(tool.cropSceneTool()->angle(), c.shown, 1e-6) << "a clamped angle reaches the picture too";
        EXPECT_FALSE(editors.isApplyScheduled(tool.editorObject())) << "opening the clip writes nothing";
    }
}

TEST_F(CropTool, ApplyWritesOneCropEffectThatReplacesTheLastOne)
{
    CropControlEditor tool;
    open(tool);
    EXPECT_FALSE(tool.isApplied());

    QTransform written;
    for (double degrees : {5.0, -12.5}) {
        SCOPED_TRACE(degrees);
        spinBox(tool)->setValue(degrees);
        waitForApply(tool);
        EXPECT_FALSE(editors.isApplyScheduled(tool.editorObject()));
        Effect::Crop const* effect = onlyCrop();
        ASSERT_NE(effect, nullptr) << "one crop effect on the clip";
        EXPECT_EQ(effect->id, 31u);
        EXPECT_EQ(effect->uniqueId, 31u);
        EXPECT_EQ(effect->tag, "effect_crop");
        expectTransform(effect->transform.toQTransform(), tool.cropSceneTool()->transform());
        EXPECT_NE(effect->transform.toQTransform(), written) << "each apply writes the edited turn";
        written = effect->transform.toQTransform();
        EXPECT_TRUE(tool.isApplied());
    }

    // The panel's button writes a last time and puts the tool away.
    QSignalSpy completed(&tool, &ToolPanel::completed);
    slider(tool)->setValue(30);
    QTest::mouseClick(tool.findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    settle();
    EXPECT_EQ(completed.count(), 1);
    EXPECT_FALSE(tool.editorObject()->enabled);
    Effect::Crop const* effect = onlyCrop();
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->transform.toQTransform(), written);
    EXPECT_EQ(effectsOfId(Effect::Crop::TYPE_ID).size(), 1u);
}

TEST_F(CropTool, AClipWithoutACropOpensWithTheProjectFramesShape)
{
    struct Case
    {
        char const* name;
        int width, height;
        QTransform expected;
    };
    double const project = 1920.0 / 1080.0;
    Case const cases[] = {
        {"the project's shape", 1280, 720, QTransform()},
        {"wider", 1000, 400, QTransform::fromScale(2.5 / project, 1)},
        {"narrower", 480, 480, QTransform::fromScale(1, project)},
    };
    ASSERT_EQ(timeline->width, 1920);
    ASSERT_EQ(timeline->height, 1080);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        track.width = c.width;
        track.height = c.height;
        snapshots.size = QSize(c.width, c.height);
        CropControlEditor tool;
        open(tool);
        ASSERT_NE(tool.frameItem(), nullptr);
        expectTransform(tool.cropSceneTool()->transform(), c.expected);
        // Written as it opened once the user applies.
        tool.doneApply();
        settle();
        ASSERT_NE(onlyCrop(), nullptr);
        expectTransform(onlyCrop()->transform.toQTransform(), c.expected);
        // The next case starts from a clip without a crop.
        tool.clear();
        settle();
        ASSERT_TRUE(effectsOfId(Effect::Crop::TYPE_ID).empty());
    }
}

TEST_F(CropTool, ASecondLoadOfTheSameClipKeepsTheScene)
{
    auto const touch = [this] {
        auto chain = static_cast<Message::View<Timeline::Clip>*>(&client)->change(video);
        chain->volume = chain->volume == 40 ? 60 : 40;
    };
    struct Case
    {
        char const* name;
        bool cropped; // the clip opens with a crop
        std::function<void(CropControlEditor&)> act;
        bool rebuilt;
    };
    Case const cases[] = {
        {"another change of the clip", true, [&](CropControlEditor&) { touch(); }, false},
        {"a change after the tool's own apply", true,
            [&](CropControlEditor& tool) {
                spinBox(tool)->setValue(8);
                waitForApply(tool);
                touch();
            },
            false},
        {"a crop written elsewhere", true,
            [this](CropControlEditor&) { addEffects({crop(QTransform::fromScale(0.5, 0.5))}); }, true},
        {"a clip without a crop has nothing to compare", false, [&](CropControlEditor&) { touch(); }, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cropped)
            addEffects({crop(QTransform::fromScale(0.8, 0.8))});
        CropControlEditor tool;
        open(tool);
        QPointer<FrameItem> const frame = tool.frameItem();
        QPointer<PixmapItem> const picture = tool.pictureItem();
        ASSERT_NE(frame, nullptr);
        int const loads = snapshots.rangeRequests;
        c.act(tool);
        ASSERT_TRUE(waitFor([&] { return snapshots.rangeRequests > loads; })) << "the clip was loaded again";
        settle();
        EXPECT_EQ(tool.frameItem() != frame.data(), c.rebuilt);
        EXPECT_EQ(tool.pictureItem() != picture.data(), c.rebuilt);
        EXPECT_EQ(frame.isNull(), c.rebuilt);
        tool.clear();
        settle();
    }
}

TEST_F(CropTool, ThePictureUnderTheFrameKeepsOnlyTheClipsTransposition)
{
    auto* transpose = new Effect::Transpose;
    transpose->angle = 90;
    addEffects({transpose, new Effect::ChromaKey, new Effect::Opacity, new StrangeEffect,
        crop(QTransform::fromScale(0.5, 0.5))});
    ASSERT_EQ(video->effects.size(), 5u);
    moveMarker(video->range->from + 1500);

    CropControlEditor tool;
    open(tool);
    ASSERT_GE(snapshots.rangeRequests, 1);
    EXPECT_EQ(snapshots.range, video->range);
    EXPECT_EQ(snapshots.time, SceneEditor::clipEditTime(video));
    EXPECT_EQ(snapshots.time, 1500);
    EXPECT_EQ(snapshots.excluded,
        (std::set<unsigned int> {Effect::Crop::TYPE_ID, Effect::ChromaKey::TYPE_ID, Effect::Opacity::TYPE_ID, 4242}));
    EXPECT_FALSE(snapshots.projectFrame);
    EXPECT_EQ(snapshots.transformationLevel, Composition::RangeSnapshotRequest::None);
    EXPECT_TRUE(snapshots.extraEffects.empty());

    // The scene is the turned picture without its crop: 360 x 640 fitted into 800 x 800.
    EXPECT_EQ(scene->sceneRect(), QRectF(0, 0, 450, 800));
    ASSERT_NE(tool.pictureItem(), nullptr);
    QImage const shown = tool.pictureItem()->pixmap().toImage();
    EXPECT_EQ(shown.width(), 450);
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), snapshots.colour);
    EXPECT_TRUE(sceneHelper.sceneBackground().toImage().pixelColor(10, 10).alpha() == 0)
        << "the scene's own background stays clear under the picture";
}

TEST_F(CropTool, ThePictureIsShadedOutsideTheFrame)
{
    // The frame over the left half: the crop is the zoom that takes the left half onto the frame.
    addEffects({crop(QTransform(2, 0, 0, 1, 0.5, 0))});
    snapshots.colour = QColor(200, 100, 40);
    CropControlEditor tool;
    open(tool);
    ASSERT_EQ(scene->sceneRect(), QRectF(0, 0, 800, 450));
    ASSERT_NE(tool.pictureItem(), nullptr);
    QImage const image = renderScene();
    QColor const shaded(100, 50, 20);
    struct Probe
    {
        QPoint at;
        QColor colour;
    };
    // Away from the frame's guide lines at its thirds and from its edges.
    Probe const probes[] = {{{60, 60}, snapshots.colour}, {{200, 225}, snapshots.colour},
        {{340, 400}, snapshots.colour}, {{460, 60}, shaded}, {{600, 225}, shaded}, {{760, 400}, shaded}};
    for (Probe const& probe : probes) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(probe.at.x()).arg(probe.at.y()).toStdString());
        EXPECT_TRUE(near(image.pixelColor(probe.at), probe.colour, 4))
            << image.pixelColor(probe.at).name().toStdString();
    }
}

TEST_F(CropTool, TheSceneKeepsAMarginWhileLoadedAndIsClearedOnReset)
{
    sceneHelper.setViewPadding(0.25);
    CropControlEditor tool;
    open(tool);
    EXPECT_DOUBLE_EQ(sceneHelper.viewPadding(), 0.1);
    QPointer<FrameItem> const frame = tool.frameItem();
    QPointer<PixmapItem> const picture = tool.pictureItem();
    ASSERT_TRUE(frame && picture);
    EXPECT_EQ(frame->scene(), scene);
    EXPECT_EQ(picture->scene(), scene);
    EXPECT_TRUE(frame->isGridVisible());
    EXPECT_FALSE(picture->boundsVisible());
    EXPECT_EQ(picture->shadingItem(), frame.data());
    EXPECT_EQ(picture->shadingMode(), PixmapItem::ShadeOutside);

    tool.activityAction()->setChecked(false);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_DOUBLE_EQ(sceneHelper.viewPadding(), 0.25);
    EXPECT_EQ(tool.frameItem(), nullptr);
    EXPECT_EQ(tool.pictureItem(), nullptr);
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(picture.isNull());
}

TEST_F(CropTool, AnUnloadedSceneWritesNoCrop)
{
    struct Case
    {
        char const* name;
        std::function<void(CropControlEditor&)> prepare;
    };
    Case const cases[] = {
        {"never loaded", [this](CropControlEditor& tool) { attach(tool, false); }},
        {"reset after an edit",
            [this](CropControlEditor& tool) {
                open(tool);
                spinBox(tool)->setValue(20);
                tool.reset();
            }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CropControlEditor tool;
        c.prepare(tool);
        ASSERT_EQ(tool.currentClip(), video);
        ASSERT_EQ(tool.frameItem(), nullptr);
        tool.apply();
        settle();
        EXPECT_TRUE(effectsOfId(Effect::Crop::TYPE_ID).empty());
        editors.discardApply(tool.editorObject());
    }
}

} // namespace
