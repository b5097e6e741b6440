#include "SceneToolTestSupport.h"

#include "../../logic/tests/CompositionRig.h"
#include "../../logic/tests/CompositionTestSupport.h"
#include "../../logic/tests/MediaTestSupport.h"
#include "../../logic/tests/SnapshotTestSupport.h"

#include "SceneTools/AnimationControlEditor.h"

#include "Animation/Item.h"
#include "Composition/Marker.h"
#include "EditPlaybackTracker.h"
#include "EditorStylingObject.h"
#include "Effect/Cutaway.h"
#include "Effect/Opacity.h"
#include "Effect/PictureInPicture.h"
#include "Effect/SideBySide.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "PipSceneTool.h"
#include "PixmapItem.h"
#include "Playback/Details/ObjectViewBase.h"
#include "Playback/Object.h"
#include "Timeline/TimelineScene.h"
#include "Timeline/TimelineWidget.h"
#include "Timeline/TransformationEnvelopeDecoration.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

#include <libVQtUtil/ExclusiveService.h>

#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <functional>

namespace {

using namespace SceneToolTest;
using Envelope = Animation::TransformationEnvelope;

// The player's playback record, positioned by the timeline's composition marker.
class PlaybackOwner : public Playback::Details::ObjectViewBase
{
public:
    PlaybackOwner()
        : PubSub::Agent("AnimationToolTest::PlaybackOwner")
    { }
    ~PlaybackOwner() override
    {
        if (m_added)
            doRemove(&playback);
    }
    void start(Composition::Marker const* marker)
    {
        playback.position = marker;
        doAdd(&playback, true);
        m_added = true;
    }
    void setPlaying(bool playing)
    {
        auto chain = change(&playback);
        chain->state = playing ? Playback::Object::Playing : Playback::Object::Stopped;
    }

    Playback::Object playback;

private:
    bool m_added = false;
};

Transformation::Object value(QTransform const& matrix, int opacity = 100)
{
    Transformation::Object result;
    result.matrix = Types::Transform::fromQTransform(matrix);
    result.opacity = opacity;
    return result;
}

Effect::PictureInPicture* pip(QTransform const& matrix)
{
    auto* effect = new Effect::PictureInPicture;
    effect->transform = Types::Transform::fromQTransform(matrix);
    return effect;
}

QTransform const pipMatrix = QTransform(0.4, 0, 0, 0.4, 0.1, 0.5);

void expectMatrix(QTransform const& actual, QTransform const& expected)
{
    EXPECT_TRUE(qFuzzyCompare(actual, expected))
        << "m11 " << actual.m11() << " m22 " << actual.m22() << " dx " << actual.dx() << " dy " << actual.dy();
}

// The animation tool on the engine's controllers, the timeline's clips 4 s long with a source of
// 100 s (a step of 0.01 is one second).
class AnimationTool : public SceneToolFixture
{
protected:
    AnimationTool()
    {
        styling.penWidth = 1;
        styling.handleSizeSetting = 8;
        styling.rebuildMap();
        sceneHelper.setStylingObject(&styling);
        settle();
        if (timeline->composition && timeline->composition->marker)
            player.start(timeline->composition->marker);
    }

    // The tool on `clip` (selected alone), the playback `offset` ms after the clip's start.
    void open(AnimationControlEditor& tool, Timeline::Clip const* clip, long long offset)
    {
        select({clip});
        tool.playbackTracker().setPlayback(&player.playback);
        attach(tool);
        seek(tool, clip, offset);
    }
    void seek(AnimationControlEditor& tool, Timeline::Clip const* clip, long long offset)
    {
        ASSERT_NE(player.playback.position, nullptr) << "the timeline has a marker";
        long long const position = startOf(clip) + offset;
        tool.playbackTracker().seekTo(position);
        settle();
        ASSERT_EQ(tool.playbackTracker().currentPosition(), position);
    }
    // Main-track clips follow one another: a clip lands where the track lets it.
    long long startOf(Timeline::Clip const* clip) const { return timeline->clips.at(clip).timestamp; }
    void waitForApply(AnimationControlEditor& tool)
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

    // As another editor would: effects appended, the move envelope replaced.
    void addEffects(Timeline::Clip const* clip, std::vector<Effect::Object*> const& added)
    {
        auto chain = static_cast<Message::View<Timeline::Clip>*>(&client)->change(clip);
        for (Effect::Object* effect : added)
            chain->effects.push_back(effect);
        settle();
    }
    void setMoveEnvelope(Timeline::Clip const* clip, std::vector<Envelope::Key> const& keys)
    {
        auto envelope = std::make_unique<Envelope>();
        for (auto const& key : keys)
            envelope->addKeyValue(key);
        auto chain = static_cast<Message::View<Timeline::Clip>*>(&client)->change(clip);
        chain->moveEnvelope = envelope.release();
    }

    static std::vector<Effect::Object const*> effectsOfId(Timeline::Clip const* clip, uint32_t id)
    {
        std::vector<Effect::Object const*> found;
        for (Effect::Object const* effect : clip->effects) {
            if (effect && effect->id == id)
                found.push_back(effect);
        }
        return found;
    }

    template <class T> static T* child(AnimationControlEditor& tool, char const* name)
    {
        return tool.findChild<T*>(QString::fromLatin1(name));
    }

    PlaybackOwner player;
    EditorStylingObject styling;
};

TEST_F(AnimationTool, ThePanelOpensOnTheAddPageAndItsOpacityControlsFollowEachOther)
{
    AnimationControlEditor tool;
    EXPECT_EQ(tool.objectName(), QStringLiteral("AnimationControlPanel"));
    EXPECT_EQ(tool.property("styleHint").toString(), QStringLiteral("panel"));
    EXPECT_EQ(tool.property("panel").toString(), QStringLiteral("animation"));
    EXPECT_EQ(tool.property("headerText").toString(), QStringLiteral("Animation"));
    EXPECT_FALSE(child<QFrame>(tool, "editPage")->isVisibleTo(&tool));
    EXPECT_TRUE(child<QFrame>(tool, "addPage")->isVisibleTo(&tool));
    auto* add = child<QPushButton>(tool, "addPresetButton");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text(), QStringLiteral("Add animation"));
    EXPECT_EQ(add->property("statisticsEvent").toString(), QStringLiteral("ANIMATION_ADDED"));
    EXPECT_EQ(child<QPushButton>(tool, "addPointButton")->property("statisticsEvent").toString(),
        QStringLiteral("ANIMATION_POINT_ADDED"));
    auto* angle = child<QDoubleSpinBox>(tool, "angleSpinBox");
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->minimum(), -179.5);
    EXPECT_EQ(angle->maximum(), 180.0);
    EXPECT_EQ(angle->singleStep(), 0.5);
    EXPECT_EQ(angle->decimals(), 1);
    EXPECT_EQ(angle->suffix(), QStringLiteral(" deg"));

    auto* slider = child<QSlider>(tool, "opacitySlider");
    auto* percent = child<QSpinBox>(tool, "opacitySpinBox");
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(slider->value(), 100);
    slider->setValue(30);
    EXPECT_EQ(percent->value(), 30);
    percent->setValue(70);
    EXPECT_EQ(slider->value(), 70);
    EXPECT_EQ(percent->suffix(), QStringLiteral("%"));

    add->setText(QString());
    tool.retranslate();
    EXPECT_EQ(add->text(), QStringLiteral("Add animation"));
}

TEST_F(AnimationTool, AcceptsOneEnabledVideoOrTitleClip)
{
    Timeline::Clip* title = addClip(Titles, 0, 4000, Timeline::Clip::OverlayClip);
    Timeline::Clip* sound = addClip(Music, 0, 4000, Timeline::Clip::AudioClip);
    Timeline::Clip* silent = addClip(OverlayVideo, 0, 4000, Timeline::Clip::VideoClip, &soundOnly.file);
    Timeline::Clip* off = addClip(OverlayVideo, 5000, 4000);
    {
        auto chain = static_cast<Message::View<Timeline::Clip>*>(&client)->change(off);
        chain->enabled = false;
    }
    settle();
    AnimationControlEditor tool;
    attach(tool);
    struct Case
    {
        char const* what;
        std::set<Timeline::Clip const*> clips;
        bool accepted;
    };
    Case const cases[] = {
        {"a video clip", {video}, true},
        {"a title clip", {title}, true},
        {"an audio clip", {sound}, false},
        {"a file without a picture", {silent}, false},
        {"a disabled clip", {off}, false},
        {"two clips", {video, title}, false},
        {"nothing", {}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tool.canAccept(c.clips), c.accepted);
    }
}

TEST_F(AnimationTool, AddAnimationTurnsTheClipsPlacementIntoTwoStillKeysAndSelectsTheSecond)
{
    struct Case
    {
        char const* what;
        TrackType track;
        std::function<std::vector<Effect::Object*>()> effects;
        QTransform matrix;
        int opacity;
        bool cutaway;
    };
    Case const cases[] = {
        {"picture in picture with an opacity", OverlayVideo,
            [] {
                return std::vector<Effect::Object*> {pip(pipMatrix), new Effect::Opacity(0.75)};
            },
            pipMatrix, 75, true},
        {"side by side", OverlayVideo, [] { return std::vector<Effect::Object*> {new Effect::SideBySide}; },
            QTransform(), 100, true},
        {"an overlay already cut away", OverlayVideo,
            [] {
                return std::vector<Effect::Object*> {new Effect::Cutaway, new Effect::Opacity(0.333)};
            },
            QTransform(), 33, false},
        {"an opacity rounding up", MainVideo, [] { return std::vector<Effect::Object*> {new Effect::Opacity(0.336)}; },
            QTransform(), 34, false},
        {"a main-track clip without effects", MainVideo, [] { return std::vector<Effect::Object*> {}; }, QTransform(),
            100, false},
        {"a title", Titles, [] { return std::vector<Effect::Object*> {}; }, QTransform(), 100, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Timeline::Clip* clip = addClip(
            c.track, 10000, 4000, c.track == Titles ? Timeline::Clip::OverlayClip : Timeline::Clip::VideoClip);
        addEffects(clip, c.effects());
        AnimationControlEditor tool;
        open(tool, clip, 1000);
        auto* add = child<QPushButton>(tool, "addPresetButton");
        ASSERT_TRUE(add->isEnabled());
        int const cutawaysBefore = int(effectsOfId(clip, Effect::Cutaway::TYPE_ID).size());

        QTest::mouseClick(add, Qt::LeftButton);
        settle();

        ASSERT_NE(clip->moveEnvelope, nullptr);
        auto const& keys = clip->moveEnvelope->keyValues;
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_DOUBLE_EQ(keys[0].step, 0.01);
        EXPECT_DOUBLE_EQ(keys[1].step, 0.02);
        for (auto const& key : keys) {
            expectMatrix(key.value.matrix.toQTransform(), c.matrix);
            EXPECT_EQ(key.value.opacity, c.opacity);
        }
        EXPECT_TRUE(effectsOfId(clip, Effect::PictureInPicture::TYPE_ID).empty());
        EXPECT_TRUE(effectsOfId(clip, Effect::SideBySide::TYPE_ID).empty());
        EXPECT_TRUE(effectsOfId(clip, Effect::Opacity::TYPE_ID).empty());
        EXPECT_EQ(int(effectsOfId(clip, Effect::Cutaway::TYPE_ID).size()), c.cutaway ? 1 : cutawaysBefore);
        // The second key is open for editing where it lies.
        EXPECT_EQ(tool.selectedKey(), std::optional<std::size_t>(1));
        EXPECT_EQ(tool.playbackTracker().currentPosition(), startOf(clip) + 2000);
        EXPECT_TRUE(tool.isApplied());
        EXPECT_TRUE(child<QFrame>(tool, "editPage")->isVisibleTo(&tool));
        EXPECT_FALSE(child<QFrame>(tool, "addPage")->isVisibleTo(&tool));
        EXPECT_TRUE(child<QFrame>(tool, "editFrame")->isEnabled());
        ASSERT_NE(tool.pictureItem(), nullptr) << "the key is shown on the scene";
        EXPECT_EQ(tool.pictureItem()->pixmapOpacity(), c.opacity);
        tool.clear();
        settle();
    }
}

TEST_F(AnimationTool, AddAnimationSpansASecondOrWhatIsLeftOfTheClip)
{
    struct Case
    {
        char const* what;
        long long position;
        std::optional<double> endStep; // none: nothing is added
    };
    // From the clip's start; the clip is 4 s long.
    Case const cases[] = {
        {"two seconds left", 2000, 0.03},
        {"300 ms left", 3700, 0.04},
        {"10 ms left", 3990, 0.04},
        {"5 ms left", 3995, std::nullopt},
        {"at the clip's end", 4000, std::nullopt},
        {"before the clip", -1000, std::nullopt},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Timeline::Clip* clip = addClip(MainVideo, 10000, 4000);
        AnimationControlEditor tool;
        open(tool, clip, c.position);
        auto* add = child<QPushButton>(tool, "addPresetButton");
        EXPECT_EQ(add->isEnabled(), c.endStep.has_value());
        tool.addPreset();
        settle();
        if (!c.endStep) {
            EXPECT_EQ(clip->moveEnvelope, nullptr);
            continue;
        }
        ASSERT_NE(clip->moveEnvelope, nullptr);
        ASSERT_EQ(clip->moveEnvelope->keyValues.size(), 2u);
        EXPECT_DOUBLE_EQ(clip->moveEnvelope->keyValues[0].step, c.position / 100000.0);
        EXPECT_NEAR(clip->moveEnvelope->keyValues[1].step, *c.endStep, 1e-12);
        tool.clear();
        settle();
    }
}

TEST_F(AnimationTool, ASourceWithoutLengthTakesNoKeys)
{
    Timeline::Clip* clip = addClip(OverlayVideo, 10000, 4000);
    client.propose(timeline, [&](Timeline::Object& edited) { edited.clips[clip].sourceDuration = 0; });
    settle();
    AnimationControlEditor tool;
    open(tool, clip, 0);
    EXPECT_FALSE(child<QPushButton>(tool, "addPresetButton")->isEnabled());
    tool.addPreset();
    settle();
    EXPECT_EQ(clip->moveEnvelope, nullptr);

    setMoveEnvelope(clip, {{0.0, value(QTransform())}, {0.5, value(QTransform::fromScale(0.5, 0.5))}});
    settle();
    seek(tool, clip, 0);
    EXPECT_FALSE(child<QPushButton>(tool, "addPointButton")->isEnabled());
    tool.addPoint();
    settle();
    EXPECT_EQ(clip->moveEnvelope->keyValues.size(), 2u);
}

TEST_F(AnimationTool, RemovingTheAnimationLeavesAnOverlayVideoClipAtItsFirstKey)
{
    QTransform const first = QTransform::fromScale(0.3, 0.3) * QTransform::fromTranslate(0.6, 0.1);
    struct Case
    {
        char const* what;
        TrackType track;
        Timeline::Clip::ClipType type;
        int opacity;
        bool placed; // a picture-in-picture effect with the first key's matrix
        std::optional<double> faded; // an opacity effect of this value
    };
    Case const cases[] = {
        {"opaque overlay video", OverlayVideo, Timeline::Clip::VideoClip, 100, true, std::nullopt},
        {"faded overlay video", OverlayVideo, Timeline::Clip::VideoClip, 40, true, 0.4},
        {"main video", MainVideo, Timeline::Clip::VideoClip, 40, false, std::nullopt},
        {"a title", Titles, Timeline::Clip::OverlayClip, 40, false, std::nullopt},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Timeline::Clip* clip = addClip(c.track, 10000, 4000, c.type);
        addEffects(clip, {new Effect::Cutaway});
        int const effectsBefore = int(clip->effects.size());
        setMoveEnvelope(clip, {{0.01, value(first, c.opacity)}, {0.02, value(QTransform(), 100)}});
        AnimationControlEditor tool;
        open(tool, clip, 1000);
        ASSERT_TRUE(tool.isApplied());

        // The timeline's envelope line asks for it on the bus.
        PubSub::Publisher<Animation::ClearRequest<Envelope>>().publish(
            Animation::ClearRequest<Envelope>(clip->moveEnvelope));
        settle();

        EXPECT_EQ(clip->moveEnvelope, nullptr);
        EXPECT_FALSE(tool.isApplied());
        auto const placements = effectsOfId(clip, Effect::PictureInPicture::TYPE_ID);
        auto const fades = effectsOfId(clip, Effect::Opacity::TYPE_ID);
        if (c.placed) {
            ASSERT_EQ(placements.size(), 1u);
            expectMatrix(
                static_cast<Effect::PictureInPicture const*>(placements.front())->transform.toQTransform(), first);
            EXPECT_TRUE(effectsOfId(clip, Effect::Cutaway::TYPE_ID).empty()) << "the placement replaces the cutaway";
        } else {
            EXPECT_TRUE(placements.empty());
            EXPECT_EQ(int(clip->effects.size()), effectsBefore);
        }
        ASSERT_EQ(fades.size(), c.faded ? 1u : 0u);
        if (c.faded) {
            EXPECT_DOUBLE_EQ(static_cast<Effect::Opacity const*>(fades.front())->opacity, *c.faded);
        }
        EXPECT_TRUE(child<QFrame>(tool, "addPage")->isVisibleTo(&tool));
    }
}

TEST_F(AnimationTool, ClearRequestsForAnotherEnvelopeAreIgnored)
{
    Timeline::Clip* clip = addClip(OverlayVideo, 10000, 4000);
    Timeline::Clip* other = addClip(OverlayVideo, 20000, 4000);
    setMoveEnvelope(clip, {{0.01, value(QTransform())}});
    setMoveEnvelope(other, {{0.01, value(QTransform())}});
    {
        auto chain = static_cast<Message::View<Timeline::Clip>*>(&client)->change(clip);
        chain->cropEnvelope = new Envelope(*clip->moveEnvelope);
    }
    settle();
    AnimationControlEditor tool;
    open(tool, clip, 1000);
    for (Envelope const* envelope : {other->moveEnvelope, clip->cropEnvelope}) {
        PubSub::Publisher<Animation::ClearRequest<Envelope>>().publish(Animation::ClearRequest<Envelope>(envelope));
        settle();
        EXPECT_NE(clip->moveEnvelope, nullptr);
        EXPECT_NE(other->moveEnvelope, nullptr);
    }
}

TEST_F(AnimationTool, AddNewKeyFrameIsOfferedInsideTheClipAwayFromKeysAndKeepsTheMovement)
{
    Timeline::Clip* clip = addClip(OverlayVideo, 10000, 4000);
    Transformation::Object const from = value(QTransform(), 100);
    Transformation::Object const to = value(QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(0.5, 0.5), 20);
    setMoveEnvelope(clip, {{0.01, from}, {0.03, to}});
    settle();
    AnimationControlEditor tool;
    open(tool, clip, 2000);
    auto* addKey = child<QPushButton>(tool, "addPointButton");
    EXPECT_TRUE(child<QFrame>(tool, "editPage")->isVisibleTo(&tool));
    EXPECT_FALSE(child<QFrame>(tool, "editFrame")->isEnabled()) << "no key is selected";

    struct Case
    {
        long long position;
        bool offered;
    };
    // From the clip's start; keys at 1 s and 3 s.
    Case const cases[] = {{1005, false}, {1011, true}, {2995, false}, {990, false}, {-1000, false}, {3500, true},
        {4000, false}, {2000, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.position);
        seek(tool, clip, c.position);
        EXPECT_EQ(addKey->isEnabled(), c.offered);
    }

    Envelope const before(*clip->moveEnvelope);
    QTest::mouseClick(addKey, Qt::LeftButton);
    settle();
    ASSERT_EQ(clip->moveEnvelope->keyValues.size(), 3u);
    auto const& added = clip->moveEnvelope->keyValues[1];
    EXPECT_DOUBLE_EQ(added.step, 0.02);
    for (double step : {0.012, 0.02, 0.025, 0.029}) {
        SCOPED_TRACE(step);
        Transformation::Object const was = before.valueAt(step);
        Transformation::Object const is = clip->moveEnvelope->valueAt(step);
        expectMatrix(is.matrix.toQTransform(), was.matrix.toQTransform());
        EXPECT_EQ(is.opacity, was.opacity);
    }
    EXPECT_EQ(tool.selectedKey(), std::optional<std::size_t>(1)) << "the new key is open for editing";
    EXPECT_FALSE(addKey->isEnabled()) << "a key lies at the position now";
}

TEST_F(AnimationTool, TheOpacitySliderPreviewsWhileDraggedAndWritesTheKeyOnRelease)
{
    Timeline::Clip* clip = addClip(OverlayVideo, 10000, 4000);
    addEffects(clip, {pip(pipMatrix), new Effect::Opacity(0.75)});
    AnimationControlEditor tool;
    open(tool, clip, 1000);
    tool.addPreset();
    settle();
    ASSERT_NE(tool.pictureItem(), nullptr);
    // The first key lies faintly under the edited one.
    auto* previous = qobject_cast<PixmapItem*>(tool.previousKeyItem());
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->pixmapOpacity(), 37);
    EXPECT_LT(previous->zValue(), tool.pictureItem()->zValue());
    EXPECT_FALSE(previous->flags() & QGraphicsItem::ItemIsMovable);
    // Both pictures are the clip's own, with its crop; behind them the frame without the clip.
    ASSERT_TRUE(waitFor([&] { return snapshots.compositionRequests > 0; })) << "no background was asked for";
    settle();
    EXPECT_EQ(snapshots.compositionLevel, Composition::CompositionSnapshotRequest::Overlays);
    EXPECT_EQ(snapshots.ranges, std::set<Composition::Range const*> {clip->range});
    EXPECT_TRUE(snapshots.projectFrame);
    EXPECT_TRUE(snapshots.excluded.empty());
    EXPECT_EQ(snapshots.transformationLevel, Composition::RangeSnapshotRequest::Crop);
    for (PixmapItem const* item :
        {static_cast<PixmapItem const*>(tool.pictureItem()), static_cast<PixmapItem const*>(previous)}) {
        QImage const shown = item->pixmap().toImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), snapshots.colour);
    }

    auto* slider = child<QSlider>(tool, "opacitySlider");
    EXPECT_EQ(slider->value(), 75);
    slider->setSliderDown(true);
    slider->setValue(40);
    settle();
    EXPECT_EQ(tool.pictureItem()->pixmapOpacity(), 40);
    EXPECT_EQ(clip->moveEnvelope->keyValues[1].value.opacity, 75) << "nothing is written while dragging";

    QPointer<PixmapItem> const shown = tool.pictureItem();
    slider->setSliderDown(false);
    waitForApply(tool);
    EXPECT_EQ(clip->moveEnvelope->keyValues[1].value.opacity, 40);
    EXPECT_EQ(clip->moveEnvelope->keyValues[0].value.opacity, 75);
    expectMatrix(clip->moveEnvelope->keyValues[1].value.matrix.toQTransform(), pipMatrix);
    EXPECT_EQ(tool.pictureItem(), shown.data()) << "the tool's own write rebuilds nothing";

    // A step with the keyboard has no release: it is written at once.
    QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_EQ(slider->value(), 30);
    waitForApply(tool);
    EXPECT_EQ(clip->moveEnvelope->keyValues[1].value.opacity, 30);
}

TEST_F(AnimationTool, AKeyPickedOnTheTimelinesMoveLineIsEditedAndTheLinesClearRemovesTheAnimation)
{
    // Over the main clip, as the timeline view places overlays.
    Timeline::Clip* clip = addClip(OverlayVideo, 0, 4000);
    QTransform const corner = QTransform::fromScale(0.5, 0.5);
    setMoveEnvelope(clip, {{0.0, value(QTransform())}, {1.0 / 64, value(corner, 60)}, {0.03, value(QTransform())}});
    settle();
    AnimationControlEditor tool;
    open(tool, clip, 0);

    TimelineWidget widget;
    widget.resize(1000, 400);
    widget.setTimeline(timeline);
    widget.setScale(widget.defaultScale());
    settle();
    TimelineScene* timelineScene = widget.scene();
    timelineScene->setEditedItem(timelineScene->itemOf(clip));
    // The shown timeline has the main clip selected besides the overlay; the user picks the overlay alone.
    select({clip});
    ASSERT_EQ(tool.currentClip(), clip);
    TimelineScene::TransformationEnvelopeDecoration* line = timelineScene->moveDecoration();
    ASSERT_EQ(line->handles().size(), 3u);
    QSignalSpy asked(timelineScene, &TimelineScene::animationRequested);
    line->editPointByIndex(1);
    settle();

    EXPECT_EQ(asked.count(), 1);
    // 1/64 of the source is 1562.5 ms, rounded up.
    EXPECT_EQ(tool.playbackTracker().currentPosition(), startOf(clip) + 1563);
    EXPECT_EQ(tool.selectedKey(), std::optional<std::size_t>(1));
    ASSERT_NE(tool.pictureItem(), nullptr);
    expectMatrix(tool.pipSceneTool()->transform(), corner);
    EXPECT_EQ(child<QSlider>(tool, "opacitySlider")->value(), 60);
    EXPECT_EQ(tool.pictureItem()->pixmapOpacity(), 60);
    auto* previous = qobject_cast<PixmapItem*>(tool.previousKeyItem());
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->pixmapOpacity(), 50);
    EXPECT_TRUE(line->handles()[1]->isActive());

    line->clearPoints();
    settle();
    EXPECT_EQ(clip->moveEnvelope, nullptr);
    EXPECT_EQ(effectsOfId(clip, Effect::PictureInPicture::TYPE_ID).size(), 1u);
    widget.setTimeline(nullptr);
}

TEST_F(AnimationTool, AnotherToolTakingTheSceneSwitchesTheToolOff)
{
    AnimationControlEditor tool;
    open(tool, video, 1000);
    ASSERT_TRUE(tool.editorObject()->enabled);
    ExclusiveClient other(&sceneHelper, nullptr);
    other.use();
    settle();
    EXPECT_FALSE(tool.editorObject()->enabled);
    other.finalize();
}

TEST_F(AnimationTool, TheAngleSpinBoxShowsTurnsWithinHalfATurnAndTurnsThePicture)
{
    Timeline::Clip* clip = addClip(OverlayVideo, 10000, 4000);
    AnimationControlEditor tool;
    open(tool, clip, 1000);
    tool.addPreset();
    settle();
    ASSERT_NE(tool.pictureItem(), nullptr);
    auto* angle = child<QDoubleSpinBox>(tool, "angleSpinBox");
    struct Case
    {
        double turned;
        double shown;
    };
    for (Case const& c : {Case {270, -90.0}, Case {90, 90.0}, Case {180, 180.0}, Case {181, -179.0}}) {
        SCOPED_TRACE(c.turned);
        // As the rotation handle turns the picture and reports it.
        tool.pipSceneTool()->setAngle(c.turned);
        emit tool.pipSceneTool()->angleChanged();
        EXPECT_DOUBLE_EQ(angle->value(), c.shown);
        EXPECT_NEAR(tool.pipSceneTool()->angle(), c.shown, 1e-9) << "showing the angle turns nothing back";
    }
    waitForApply(tool);
    angle->selectAll();
    QTest::keyClicks(angle, QStringLiteral("45"));
    EXPECT_NEAR(tool.pipSceneTool()->angle(), 45.0, 1e-9);
    EXPECT_TRUE(editors.isApplyScheduled(tool.editorObject())) << "a typed angle is written";
    waitForApply(tool);
    expectMatrix(clip->moveEnvelope->keyValues[1].value.matrix.toQTransform(), tool.pipSceneTool()->transform());
    EXPECT_FALSE(qFuzzyCompare(tool.pipSceneTool()->transform(), QTransform())) << "the key is turned";
}

// The composition engine with a 160 x 90 project: a grey main clip under an overlay of red, green,
// blue and yellow quarters (top left, top right, bottom left, bottom right) that the move envelope
// places.
struct OverlayOnTheEngine : CompositionTest::Controllers
{
    static QString generated(char const* name, QString const& filter)
    {
        return Klipwerk::Test::TestMedia::generate(
            name, {"-f", "lavfi", "-i", filter, "-c:v", "ffv1", "-pix_fmt", "bgr0"});
    }

    Composition::Range* clip(
        Composition::Object* composition, QString const& path, int level, Envelope const* move = nullptr)
    {
        Media::File* file = files.open(path);
        EXPECT_TRUE(files.waitDone(file));
        EXPECT_TRUE(file->isOpened);
        auto* source = new Media::Source<Media::Video>;
        source->source = file->videoTracks.front();
        source->from = 0;
        source->to = 2000;
        source->sourceDuration = file->length;
        source->moveEnvelope = move;
        videoSources.emplace_back(source);
        Composition::Range* range = timeline.range(composition, 0, 2000, level);
        timeline.link(range, source);
        return range;
    }

    // The composed picture `ms` into the clips.
    QImage pictureAt(Envelope const* move, long long ms)
    {
        Composition::Object* composition = timeline.compose(&output);
        timeline.setLength(composition, 2000);
        clip(composition, generated("animtool-grey-160x90.mkv", "color=c=0x808080:s=160x90:r=25:d=2"), 16);
        clip(composition,
            generated("animtool-quarters-160x90.mkv",
                "color=c=black:s=160x90:r=25:d=2,format=rgb24,geq=r='255*eq(lt(X\\,W/2)\\,lt(Y\\,H/2))':g='255*gte(X\\,"
                "W/2)':b='255*lt(X\\,W/2)*gte(Y\\,H/2)'"),
            32, move);
        auto const* video = player.request(composition->video);
        EXPECT_TRUE(player.waitAvailable(video));
        return snapshots.composition(composition->video, ms, Composition::CompositionSnapshotRequest::Output);
    }

    MediaTest::FileRequester files;
    Media::Video output = CompositionTest::outputVideo(160, 90);
    std::vector<std::unique_ptr<Media::Source<Media::Video>>> videoSources;
    CompositionTest::ClipTimeline timeline;
    CompositionTest::VideoPlayer player;
    CompositionTest::SnapshotRequester snapshots;
};

// The tool on the editor's controllers, outside a test fixture, so that the engine can follow it.
struct ToolOnTheControllers : AnimationTool
{
    void TestBody() override { }
    using AnimationTool::open;
    using AnimationTool::waitForApply;
    using SceneToolFixture::addClip;
    using SceneToolFixture::client;
    using SceneToolFixture::timeline;
};

TEST(AnimationToolPictures, AKeyDraggedToHalfSizeInTheUpperLeftQuarterShowsTheOverlayThere)
{
    std::unique_ptr<Envelope> written;
    {
        ToolOnTheControllers controllers;
        // A source of 2 s, as the generated overlay: the second key lies at 1 s.
        Timeline::Clip* clip = controllers.addClip(OverlayVideo, 0, 2000);
        controllers.client.propose(
            controllers.timeline, [&](Timeline::Object& edited) { edited.clips[clip].sourceDuration = 2000; });
        settle();
        AnimationControlEditor tool;
        controllers.open(tool, clip, 0);
        tool.addPreset();
        settle();
        ASSERT_EQ(tool.selectedKey(), std::optional<std::size_t>(1));
        PixmapItem* item = tool.pictureItem();
        ASSERT_NE(item, nullptr);
        // The clip opens at half size in the middle; the user drags it up and left by a quarter of the frame.
        QRectF const frame = tool.storedSceneRect();
        ASSERT_FALSE(frame.isEmpty());
        item->setPos(item->pos() - QPointF(frame.width() / 4, frame.height() / 4));
        emit item->itemMoved();
        controllers.waitForApply(tool);
        ASSERT_NE(clip->moveEnvelope, nullptr);
        ASSERT_EQ(clip->moveEnvelope->keyValues.size(), 2u);
        EXPECT_DOUBLE_EQ(clip->moveEnvelope->keyValues[1].step, 0.5);
        expectMatrix(clip->moveEnvelope->keyValues[1].value.matrix.toQTransform(), QTransform::fromScale(0.5, 0.5));
        written = std::make_unique<Envelope>(*clip->moveEnvelope);
    }

    OverlayOnTheEngine engine;
    QImage const picture = engine.pictureAt(written.get(), 1000);
    ASSERT_EQ(picture.size(), QSize(160, 90));
    QColor const red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), yellow(255, 255, 0), grey(0x80, 0x80, 0x80);
    struct Probe
    {
        double x, y;
        QColor colour;
    };
    Probe const probes[] = {{0.125, 0.125, red}, {0.375, 0.125, green}, {0.125, 0.375, blue}, {0.375, 0.375, yellow},
        {0.75, 0.25, grey}, {0.25, 0.75, grey}, {0.75, 0.75, grey}};
    for (Probe const& probe : probes) {
        QColor const colour = picture.pixelColor(int(probe.x * 160), int(probe.y * 90));
        SCOPED_TRACE(testing::Message() << "at " << probe.x << ", " << probe.y << ": " << colour.name().toStdString());
        EXPECT_NEAR(colour.red(), probe.colour.red(), 16);
        EXPECT_NEAR(colour.green(), probe.colour.green(), 16);
        EXPECT_NEAR(colour.blue(), probe.colour.blue(), 16);
    }
}

} // namespace
