#include "SceneToolTestSupport.h"

#include "SceneTools/ZoomControlEditor.h"

#include "Animation/Item.h"
#include "Animation/Requests.h"
#include "Composition/Marker.h"
#include "Composition/MarkerView.h"
#include "CropSceneTool.h"
#include "EditPlaybackTracker.h"
#include "EditorStylingObject.h"
#include "Effect/Crop.h"
#include "FrameItem.h"
#include "Media/File.h"
#include "PixmapItem.h"
#include "Playback/Details/ObjectViewBase.h"
#include "Playback/Object.h"
#include "Preview/Controller.h"
#include "PreviewProviders.h"
#include "State/Controller.h"
#include "Timeline/PanZoomPresetSelectedNotification.h"
#include "Timeline/TimelineScene.h"
#include "Timeline/TimelineWidget.h"
#include "Timeline/TransformationEnvelopeDecoration.h"
#include "Transformation/Object.h"
#include "VLabel.h"
#include "VUndoStack.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace SceneToolTest;

using Envelope = Animation::TransformationEnvelope;
using Key = Envelope::Key;
using EditRequest = Animation::KeyValueEditRequest<Envelope>;

// Stands in for the media controller, which owns the files it is given and deletes them when they are removed.
class MediaOwner : public Media::View<Media::File>
{
public:
    MediaOwner()
        : PubSub::Agent("ZoomTool::MediaOwner")
    {
        ownerAdder().subscribeAll(objectTypeName());
    }
    ~MediaOwner() override
    {
        ownerAdder().unsubscribeAll(objectTypeName());
        std::vector<Media::File const*> held;
        for (auto const& entry : knownObjects())
            held.push_back(entry.first);
        for (Media::File const* file : held) {
            forget(file);
            delete file;
        }
    }

protected:
    void removeRequested(Media::File* file) override
    {
        Media::View<Media::File>::removeRequested(file);
        delete file;
    }
};

Transformation::Object value(QTransform const& matrix, int opacity = 100)
{
    Transformation::Object result;
    result.matrix = Types::Transform::fromQTransform(matrix);
    result.opacity = opacity;
    return result;
}

Envelope* envelopeOf(std::vector<std::pair<double, Transformation::Object>> const& keys)
{
    auto* envelope = new Envelope;
    for (auto const& [step, v] : keys)
        envelope->addKeyValue(Key(step, v));
    return envelope;
}

void expectTransform(QTransform const& actual, QTransform const& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.m11(), expected.m11(), tolerance);
    EXPECT_NEAR(actual.m12(), expected.m12(), tolerance);
    EXPECT_NEAR(actual.m21(), expected.m21(), tolerance);
    EXPECT_NEAR(actual.m22(), expected.m22(), tolerance);
    EXPECT_NEAR(actual.dx(), expected.dx(), tolerance);
    EXPECT_NEAR(actual.dy(), expected.dy(), tolerance);
}

void expectRect(QRectF const& actual, QRectF const& expected, double tolerance = 0.01)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

QRectF sceneRectOf(MovableItem const* item)
{
    return item->sceneTransform().mapRect(item->contentRect());
}

// Every key request on the bus, in order; routed ones by their envelope, unrouted ones as null.
class KeyRequests : public PubSub::Subscriber<EditRequest>
{
public:
    KeyRequests()
        : PubSub::Agent("ZoomToolTest::KeyRequests")
    {
        subscribeAll(typeid(Envelope).name());
    }
    ~KeyRequests() override { unsubscribeAll(typeid(Envelope).name()); }
    void notify(EditRequest const& request) override { seen.emplace_back(request.object, request.index); }
    int unrouted() const
    {
        return int(std::count_if(seen.begin(), seen.end(), [](auto const& r) { return r.first == nullptr; }));
    }

    std::vector<std::pair<Envelope const*, std::uint64_t>> seen;
};

class PresetNotifications : public PubSub::Subscriber<Timeline::PanZoomPresetSelectedNotification>
{
public:
    PresetNotifications()
        : PubSub::Agent("ZoomToolTest::PresetNotifications")
    {
        subscribeAll("N8Timeline6ObjectE");
    }
    ~PresetNotifications() override { unsubscribeAll("N8Timeline6ObjectE"); }
    void notify(Timeline::PanZoomPresetSelectedNotification const& notification) override
    {
        seen.emplace_back(notification.object, notification.preset);
    }

    std::vector<std::pair<Timeline::Object const*, QString>> seen;
};

// The preview's playback record, positioned by the composition's marker, as the control panel owns it.
class PlaybackOwner : public Playback::Details::ObjectViewBase
{
public:
    PlaybackOwner()
        : PubSub::Agent("ZoomToolTest::PlaybackOwner")
    { }
    ~PlaybackOwner() override
    {
        if (knows(&playback))
            doRemove(&playback);
    }
    void own(Composition::Marker const* marker)
    {
        playback.position = marker;
        doAdd(&playback, true);
    }
    void setPlaying(bool playing)
    {
        auto chain = change(&playback);
        chain->state = playing ? Playback::Object::Playing : Playback::Object::Stopped;
    }

    Playback::Object playback;
};

// The pan-and-zoom tool on the engine's controllers: the clip's file has a 640 x 360 video track in a
// 16:9 project, so the editing scene is 800 x 450. The video clip lies at 0 for 4 s of a 100 s source.
class ZoomTool : public SceneToolFixture
{
protected:
    ZoomTool()
    {
        track.width = 640;
        track.height = 360;
        media.file.videoTracks.push_back(&track);
        styling.penWidth = 1;
        styling.handleSizeSetting = 8;
        styling.rebuildMap();
        sceneHelper.setStylingObject(&styling);
        snapshots.size = QSize(640, 360);
        playback.own(timeline->composition->marker);
        markers.observe(timeline->composition->marker);
    }
    ~ZoomTool() override
    {
        settle();
        media.file.videoTracks.clear();
    }

    void open(ZoomControlEditor& tool)
    {
        tool.playbackTracker().setPlayback(&playback.playback);
        attach(tool);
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
    void waitForApply(ZoomControlEditor& tool)
    {
        ASSERT_TRUE(waitFor([&] { return !editors.isApplyScheduled(tool.editorObject()); }));
        settle();
    }

    // Gives the video clip this crop envelope (null: none), as another view would.
    void setCrop(Envelope* envelope, Timeline::Clip const* clip = nullptr)
    {
        auto chain = static_cast<Message::View<Timeline::Clip>*>(&client)->change(clip ? clip : video);
        chain->cropEnvelope = envelope;
        settle();
    }
    // A user's move of the play marker, as the player's slider makes it.
    void seek(long long position)
    {
        auto chain = markers.change(timeline->composition->marker);
        chain->position = position;
        chain->user = true;
        settle();
    }
    long long marker() const { return timeline->composition->marker->position; }

    static QPushButton* addButton(ZoomControlEditor& tool)
    {
        return tool.findChild<QPushButton*>(QStringLiteral("addPresetButton"));
    }
    static void choose(ZoomControlEditor& tool, QString const& preset)
    {
        for (QAbstractButton* button : tool.presetGroup()->buttons()) {
            if (button->property("preset").toString() == preset)
                button->setChecked(true);
        }
    }

    Composition::MarkerView markers;
    PlaybackOwner playback;
    Media::File::Track::Video track;
    EditorStylingObject styling;
    KeyRequests requests;
    PresetNotifications presets;
};

TEST_F(ZoomTool, ThePanelOffersTheThreePresetsInOrderWithTheFirstChecked)
{
    ZoomControlEditor tool;
    settle();
    ASSERT_NE(tool.presetGroup(), nullptr);
    QList<QAbstractButton*> const buttons = tool.presetGroup()->buttons();
    ASSERT_EQ(buttons.size(), 3);
    QStringList names;
    for (QAbstractButton* button : buttons) {
        names << button->property("preset").toString();
        EXPECT_EQ(button->property("styleHint").toString(), "preset");
        EXPECT_TRUE(button->isCheckable());
    }
    EXPECT_EQ(names, (QStringList {"zoom_in", "zoom_out", "pan"}));
    EXPECT_TRUE(buttons[0]->isChecked());
    QStringList titles;
    for (VLabel* label : tool.findChildren<VLabel*>())
        titles << label->originalText();
    EXPECT_EQ(titles, (QStringList {"Zoom In", "Zoom Out", "Pan"}));

    // A label's click checks its button (of a panel that has a clip to edit: a new one is disabled).
    tool.setEnabled(true);
    emit tool.findChildren<VLabel*>()[2]->clicked();
    EXPECT_TRUE(buttons[2]->isChecked());

    // The preview animations: zoomed is scale 2 moved by (0.5, 0.15).
    QTransform const zoomed(2, 0, 0, 2, 0.5, 0.15);
    struct Row
    {
        int button;
        QTransform start, end;
    };
    Row const rows[]
        = {{0, QTransform(), zoomed}, {1, zoomed, QTransform()}, {2, zoomed, QTransform(2, 0, 0, 2, 0, 0.15)}};
    for (Row const& row : rows) {
        Envelope const* animation = tool.previewAnimation(buttons[row.button]);
        ASSERT_NE(animation, nullptr);
        ASSERT_EQ(animation->keyValues.size(), 2u);
        EXPECT_EQ(animation->keyValues[0].step, 0.0);
        EXPECT_EQ(animation->keyValues[1].step, 1.0);
        expectTransform(animation->keyValues[0].value.matrix.toQTransform(), row.start);
        expectTransform(animation->keyValues[1].value.matrix.toQTransform(), row.end);
        EXPECT_EQ(animation->keyValues[1].value.opacity, 100);
    }
    EXPECT_EQ(tool.property("panel").toString(), "zoom");
}

TEST_F(ZoomTool, PositionsAndStepsConvertThroughTheClipsTimingAndASourceOfNoLengthIsNoClip)
{
    ZoomControlEditor tool;
    // At 500 on the timeline, from 200 ms into a 100 s source.
    Timeline::Clip* clip = addClip(OverlayVideo, 500, 4000);
    client.propose(timeline, [&](Timeline::Object& edited) {
        edited.clips[clip] = TimelineTest::timing(OverlayVideo, 500, 4000, 100000, 200);
    });
    select({clip});
    open(tool);
    ASSERT_EQ(tool.currentClip(), clip);
    struct Row
    {
        long long position;
        double step;
    };
    Row const rows[] = {{300, 0.0}, {500, 0.002}, {1300, 0.01}};
    for (Row const& row : rows) {
        EXPECT_DOUBLE_EQ(tool.position2step(row.position), row.step) << row.position;
        EXPECT_EQ(tool.step2position(row.step), row.position) << row.position;
    }
    // Halves round up: 1/64 of the source is 1562.5 ms.
    EXPECT_EQ(tool.step2position(1.0 / 64), 500 + 1563 - 200);
    EXPECT_EQ(tool.step2position(0.004994), 500 + 499 - 200) << "below a half rounds down";

    // A source of no length gives no step, and no key is added or edited.
    setCrop(envelopeOf({{0.0, value(QTransform())}, {0.02, value(QTransform::fromScale(2, 2))}}), clip);
    client.propose(timeline,
        [&](Timeline::Object& edited) { edited.clips[clip] = TimelineTest::timing(OverlayVideo, 500, 4000, 0); });
    settle();
    seek(1000);
    ASSERT_EQ(tool.currentClip(), clip);
    EXPECT_EQ(tool.position2step(1000), -1);
    EXPECT_EQ(tool.step2position(0.5), -1);
    tool.notify(EditRequest(clip->cropEnvelope, 1));
    settle();
    EXPECT_FALSE(tool.selectedKey());
    EXPECT_EQ(marker(), 1000);
    Envelope const* before = clip->cropEnvelope;
    tool.addPreset();
    settle();
    EXPECT_EQ(clip->cropEnvelope, before);
    EXPECT_EQ(clip->cropEnvelope->keyValues.size(), 2u);
    EXPECT_FALSE(addButton(tool)->isEnabled());
}

TEST_F(ZoomTool, PickingAKeyOnTheEnvelopeLineSeeksToItAndShowsItsCropOnThePlayer)
{
    ZoomControlEditor tool;
    // Key 1 at 1/64 of the source: 1562.5 ms, shown at 1563.
    QTransform const centre = QTransform::fromScale(2, 2);
    setCrop(envelopeOf({{0.0, value(QTransform())}, {1.0 / 64, value(centre)}, {0.03, value(QTransform())}}));
    {
        auto chain = static_cast<Message::View<Timeline::Clip>*>(&client)->change(video);
        chain->effects.push_back(new Effect::Crop);
        chain->effects.push_back(new StrangeEffect);
    }
    settle();
    open(tool);

    TimelineWidget widget;
    widget.resize(1000, 400);
    widget.setTimeline(timeline);
    widget.setScale(widget.defaultScale());
    settle();
    TimelineScene* scene = widget.scene();
    scene->setEditedItem(scene->itemOf(video));
    TimelineScene::TransformationEnvelopeDecoration* line = scene->cropDecoration();
    ASSERT_EQ(line->handles().size(), 3u);
    line->editPointByIndex(1);
    settle();

    EXPECT_EQ(marker(), 1563);
    EXPECT_EQ(tool.selectedKey(), std::optional<std::size_t>(1));
    ASSERT_NE(tool.frameItem(), nullptr);
    ASSERT_NE(tool.pictureItem(), nullptr);
    EXPECT_EQ(this->scene->sceneRect(), QRectF(0, 0, 800, 450));
    expectTransform(tool.cropSceneTool()->transform(), centre);
    // The centre half of the picture under the frame.
    QRectF const picture = sceneRectOf(tool.pictureItem());
    expectRect(sceneRectOf(tool.frameItem()),
        QRectF(picture.x() + picture.width() / 4, picture.y() + picture.height() / 4, picture.width() / 2,
            picture.height() / 2));
    // The key before it, the whole picture, faintly under the frame.
    auto* previous = dynamic_cast<FrameItem*>(tool.previousKeyItem());
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->scene(), this->scene);
    EXPECT_EQ(previous->zValue(), tool.frameItem()->zValue() - 1);
    EXPECT_FALSE(previous->flags() & QGraphicsItem::ItemIsMovable);
    expectRect(sceneRectOf(previous), picture);
    EXPECT_EQ(sceneHelper.viewPadding(), 0.1);
    EXPECT_TRUE(line->handles()[1]->isActive());

    // The picture under the frame keeps the clip's crop and transposition only.
    ASSERT_TRUE(waitFor([&] { return snapshots.rangeRequests > 0; }));
    EXPECT_EQ(snapshots.excluded, (std::set<unsigned int> {4242}));
    EXPECT_EQ(snapshots.range, video->range);
    EXPECT_EQ(snapshots.transformationLevel, Composition::RangeSnapshotRequest::None);
    EXPECT_FALSE(snapshots.projectFrame);

    // A move of the position by the user ends the editing; the line unmarks its key.
    int const unrouted = requests.unrouted();
    seek(2500);
    EXPECT_FALSE(tool.selectedKey());
    EXPECT_EQ(tool.frameItem(), nullptr);
    EXPECT_EQ(requests.unrouted(), unrouted + 1);
    EXPECT_FALSE(line->handles()[1]->isActive());
    EXPECT_EQ(sceneHelper.viewPadding(), 0.0);
    widget.setTimeline(nullptr);
}

TEST_F(ZoomTool, ItsOwnApplyRebuildsNothingWhileUndoingTheMatrixRebuildsAndUndoingAnOpacityDoesNot)
{
    State::Controller state(false);
    state.timelineObserve(timeline);
    ZoomControlEditor tool;
    setCrop(envelopeOf({{0.0, value(QTransform())}, {0.02, value(QTransform::fromScale(2, 2))}}));
    open(tool);
    VUndoStack& undo = *state.undoStack(timeline);
    int const steps = undo.count();

    tool.notify(EditRequest(video->cropEnvelope, 1));
    settle();
    ASSERT_EQ(tool.selectedKey(), std::optional<std::size_t>(1));
    QPointer<FrameItem> frame = tool.frameItem();
    ASSERT_TRUE(frame);
    EXPECT_EQ(undo.count(), steps) << "showing a key writes nothing";

    // The user drags the frame: only the selected key changes, and the echo keeps the scene.
    frame->moveBy(40, 0);
    emit frame->itemMoved();
    waitForApply(tool);
    ASSERT_EQ(video->cropEnvelope->keyValues.size(), 2u);
    QTransform const dragged = tool.cropSceneTool()->transform();
    expectTransform(video->cropEnvelope->keyValues[1].value.matrix.toQTransform(), dragged);
    EXPECT_FALSE(dragged == QTransform::fromScale(2, 2));
    EXPECT_TRUE(video->cropEnvelope->keyValues[0].value.matrix.toQTransform().isIdentity());
    EXPECT_EQ(video->cropEnvelope->keyValues[1].step, 0.02);
    EXPECT_EQ(undo.count(), steps + 1);
    runFor(100);
    EXPECT_EQ(tool.frameItem(), frame.data()) << "the tool's own change rebuilt the scene";

    // An opacity written elsewhere, and its undo, leave the scene as it is.
    auto* faded = new Envelope(*video->cropEnvelope);
    faded->keyValues[1].value.opacity = 40;
    setCrop(faded);
    runFor(100);
    EXPECT_EQ(tool.frameItem(), frame.data());
    undo.undo();
    runFor(100);
    ASSERT_EQ(video->cropEnvelope->keyValues[1].value.opacity, 100);
    EXPECT_EQ(tool.frameItem(), frame.data());
    EXPECT_EQ(tool.selectedKey(), std::optional<std::size_t>(1));

    // Undoing the drag shows the key's earlier crop on a new scene.
    undo.undo();
    runFor(100);
    expectTransform(video->cropEnvelope->keyValues[1].value.matrix.toQTransform(), QTransform::fromScale(2, 2));
    ASSERT_NE(tool.frameItem(), nullptr);
    EXPECT_NE(tool.frameItem(), frame.data());
    expectTransform(tool.cropSceneTool()->transform(), QTransform::fromScale(2, 2));
}

TEST_F(ZoomTool, AnApplyAfterTheScenesOwnerTookTheItemsWritesNothing)
{
    ZoomControlEditor tool;
    setCrop(envelopeOf({{0.0, value(QTransform())}, {0.02, value(QTransform::fromScale(2, 2))}}));
    open(tool);
    tool.notify(EditRequest(video->cropEnvelope, 1));
    settle();
    ASSERT_NE(tool.frameItem(), nullptr);
    Envelope const* before = video->cropEnvelope;
    // The scene's owner clears it: the crop tool falls back to the identity.
    scene->clear();
    ASSERT_EQ(tool.frameItem(), nullptr);
    tool.apply();
    settle();
    EXPECT_EQ(video->cropEnvelope, before);
    expectTransform(video->cropEnvelope->keyValues[1].value.matrix.toQTransform(), QTransform::fromScale(2, 2));
}

TEST_F(ZoomTool, AKeyListChangedUnderTheSelectionDropsItAtTheNextLoad)
{
    ZoomControlEditor tool;
    setCrop(envelopeOf({{0.0, value(QTransform())}, {0.01, value(QTransform())},
        {0.02, value(QTransform::fromScale(2, 2))}, {0.03, value(QTransform())}}));
    open(tool);
    tool.notify(EditRequest(video->cropEnvelope, 2));
    settle();
    ASSERT_EQ(tool.selectedKey(), std::optional<std::size_t>(2));
    int const unrouted = requests.unrouted();
    auto* changed = new Envelope(*video->cropEnvelope);
    changed->addKeyValue(Key(0.005, value(QTransform::fromScale(3, 3))));
    setCrop(changed);
    runFor(100);
    EXPECT_FALSE(tool.selectedKey());
    EXPECT_EQ(tool.frameItem(), nullptr);
    EXPECT_EQ(requests.unrouted(), unrouted + 1);
}

TEST_F(ZoomTool, StartingPlaybackJumpsToThePreviousKeyOnlyWhenItDiffers)
{
    // Keys 0 and 1 equal, 2 and 3 different.
    struct Row
    {
        std::size_t key;
        std::optional<long long> jump;
    };
    Row const rows[] = {{0, std::nullopt}, {1, std::nullopt}, {3, 2000}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.key);
        ZoomControlEditor tool;
        setCrop(envelopeOf({{0.0, value(QTransform())}, {0.01, value(QTransform())},
            {0.02, value(QTransform::fromScale(2, 2))}, {0.03, value(QTransform())}}));
        open(tool);
        tool.notify(EditRequest(video->cropEnvelope, row.key));
        settle();
        ASSERT_EQ(tool.selectedKey(), std::optional<std::size_t>(row.key));
        long long const at = marker();
        playback.setPlaying(true);
        settle();
        EXPECT_EQ(marker(), row.jump.value_or(at));
        if (row.jump) {
            EXPECT_FALSE(tool.selectedKey()) << "the jump ends the editing";
        }
        playback.setPlaying(false);
        settle();
    }
}

TEST_F(ZoomTool, RequestsForAnotherEnvelopeOrKeyAreIgnoredAndAResetWithoutAKeyPublishesNothing)
{
    Timeline::Clip* other = addClip(MainVideo, 5000, 2000);
    ZoomControlEditor tool;
    setCrop(envelopeOf({{0.0, value(QTransform())}, {0.02, value(QTransform::fromScale(2, 2))}}));
    setCrop(envelopeOf({{0.0, value(QTransform())}, {0.01, value(QTransform::fromScale(2, 2))}}), other);
    {
        auto chain = static_cast<Message::View<Timeline::Clip>*>(&client)->change(video);
        chain->moveEnvelope = envelopeOf({{0.0, value(QTransform())}, {0.03, value(QTransform::fromScale(2, 2))}});
    }
    settle();
    open(tool);
    seek(100);
    struct Row
    {
        char const* what;
        Envelope const* envelope;
        std::uint64_t index;
    };
    Row const rows[] = {
        {"the move envelope", video->moveEnvelope, 1},
        {"another clip's crop envelope", other->cropEnvelope, 1},
        {"past the last key", video->cropEnvelope, 2},
        {"no envelope", nullptr, 0},
    };
    for (Row const& row : rows) {
        tool.notify(EditRequest(row.envelope, row.index));
        settle();
        EXPECT_FALSE(tool.selectedKey()) << row.what;
        EXPECT_EQ(marker(), 100) << row.what;
    }
    std::size_t const seen = requests.seen.size();
    tool.reset();
    EXPECT_EQ(requests.seen.size(), seen);

    // The line's clearing of another envelope leaves this one.
    tool.notify(Animation::ClearRequest<Envelope>(video->moveEnvelope));
    settle();
    EXPECT_NE(video->cropEnvelope, nullptr);
    tool.notify(Animation::ClearRequest<Envelope>(video->cropEnvelope));
    settle();
    EXPECT_EQ(video->cropEnvelope, nullptr);
    EXPECT_FALSE(tool.isApplied());
    EXPECT_NE(video->moveEnvelope, nullptr);
}

TEST_F(ZoomTool, ZoomInOnAClipWithoutEnvelopeAddsTwoKeysAndSelectsTheSecond)
{
    ZoomControlEditor tool;
    open(tool);
    seek(1000);
    ASSERT_TRUE(addButton(tool)->isEnabled());
    addButton(tool)->click();
    settle();

    ASSERT_NE(video->cropEnvelope, nullptr);
    auto const& keys = video->cropEnvelope->keyValues;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_DOUBLE_EQ(keys[0].step, 0.01);
    EXPECT_DOUBLE_EQ(keys[1].step, 0.03);
    expectTransform(keys[0].value.matrix.toQTransform(), QTransform());
    expectTransform(keys[1].value.matrix.toQTransform(), QTransform::fromScale(2, 2));
    EXPECT_EQ(keys[1].value.opacity, 100);
    EXPECT_TRUE(video->cropEnvelope->defaultValue.matrix.toQTransform().isIdentity())
        << "the clip has the project's shape";

    ASSERT_FALSE(requests.seen.empty());
    EXPECT_EQ(requests.seen.back(), std::make_pair(video->cropEnvelope, std::uint64_t(1)));
    EXPECT_EQ(tool.selectedKey(), std::optional<std::size_t>(1));
    EXPECT_EQ(marker(), 3000);
    ASSERT_NE(tool.frameItem(), nullptr);
    expectTransform(tool.cropSceneTool()->transform(), QTransform::fromScale(2, 2));
    ASSERT_EQ(presets.seen.size(), 1u);
    EXPECT_EQ(presets.seen[0], std::make_pair(timeline, QStringLiteral("zoom_in")));

    // Zoom out after it starts from the zoomed key and ends at the default crop.
    seek(3500);
    choose(tool, "zoom_out");
    addButton(tool)->click();
    settle();
    auto const& zoomedOut = video->cropEnvelope->keyValues;
    ASSERT_EQ(zoomedOut.size(), 4u);
    expectTransform(zoomedOut[2].value.matrix.toQTransform(), QTransform::fromScale(2, 2));
    expectTransform(zoomedOut[3].value.matrix.toQTransform(), QTransform());
    EXPECT_DOUBLE_EQ(zoomedOut[3].step, 0.04);
    EXPECT_EQ(presets.seen.back().second, "zoom_out");
}

TEST_F(ZoomTool, AnAddedMovementSpansUpToTwoSecondsBeforeTheClipsEndAndTheNextKey)
{
    struct Row
    {
        char const* what;
        std::vector<std::pair<double, Transformation::Object>> keys; // empty: no envelope
        long long position;
        bool enabled;
        std::optional<std::pair<double, double>> added; // the new start and end steps
        bool direct = false; // called as well as the button refuses it: the span is too short
    };
    Transformation::Object const still = value(QTransform());
    Transformation::Object const zoomed = value(QTransform::fromScale(2, 2));
    Row const rows[] = {
        {"500 ms before the end", {}, 3500, true, std::pair(0.035, 0.04)},
        {"exactly 10 ms before the end", {}, 3990, true, std::pair(0.0399, 0.04)},
        {"5 ms before the end", {}, 3995, false, std::nullopt, true},
        {"1 s before a key", {{0.03, zoomed}}, 2000, true, std::pair(0.02, 0.0299)},
        {"5 ms before a key", {{0.03, zoomed}}, 2995, false, std::nullopt, true},
        {"inside a movement", {{0.01, still}, {0.03, zoomed}}, 2000, false, std::nullopt},
        {"between equal keys", {{0.01, zoomed}, {0.03, zoomed}}, 2000, true, std::pair(0.02, 0.0299)},
        // The end key would come before the start key.
        {"between equal keys, 5 ms before the next", {{0.01, zoomed}, {0.03, zoomed}}, 2995, false, std::nullopt, true},
        {"right after the last key", {{0.01, zoomed}}, 1005, false, std::nullopt},
        {"after the last key", {{0.01, zoomed}}, 1500, true, std::pair(0.015, 0.035)},
        {"outside the clip", {}, 4500, false, std::nullopt},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        ZoomControlEditor tool;
        setCrop(row.keys.empty() ? nullptr : envelopeOf(row.keys));
        open(tool);
        seek(row.position);
        EXPECT_EQ(addButton(tool)->isEnabled(), row.enabled);
        std::size_t const before = video->cropEnvelope ? video->cropEnvelope->keyValues.size() : 0;
        if (row.direct)
            tool.addPreset();
        else
            addButton(tool)->click();
        settle();
        std::size_t const after = video->cropEnvelope ? video->cropEnvelope->keyValues.size() : 0;
        if (!row.added) {
            EXPECT_EQ(after, before);
            continue;
        }
        ASSERT_EQ(after, before + 2);
        auto const& keys = video->cropEnvelope->keyValues;
        for (std::size_t i = 1; i < keys.size(); ++i)
            EXPECT_LE(keys[i - 1].step, keys[i].step);
        auto const start = video->cropEnvelope->indexIntervalOf(row.added->first).first;
        auto const end = video->cropEnvelope->indexIntervalOf(row.added->second).first;
        ASSERT_TRUE(start && end);
        EXPECT_NEAR(keys[*start].step, row.added->first, 1e-12);
        EXPECT_NEAR(keys[*end].step, row.added->second, 1e-12);
        EXPECT_EQ(tool.selectedKey(), end);
    }
}

TEST_F(ZoomTool, ThePresetPreviewsSampleStartsToOpenWhenTheToolFirstShows)
{
    MediaOwner media;
    Preview::Controller<Animation::TransformationEnvelope> previews;
    ZoomControlEditor tool;
    settle();
    ASSERT_NE(tool.previewProvider(), nullptr);
    ASSERT_EQ(tool.previewProvider()->preview()->files.size(), 1u);
    Media::File const* sample = tool.previewProvider()->preview()->files.front();
    EXPECT_FALSE(sample->isOpening || sample->isOpened);
    tool.show();
    EXPECT_TRUE(sample->isOpening || sample->isOpened);
}

TEST_F(ZoomTool, AddAnimationStaysOnDuringThePreviewAndStopsIt)
{
    ZoomControlEditor tool;
    open(tool);
    seek(1000);
    ASSERT_NE(tool.previewProvider(), nullptr);
    QSignalSpy stopped(tool.previewProvider(), &CompositionProvider::deactivated);

    // Playing the project turns it off.
    playback.setPlaying(true);
    settle();
    EXPECT_FALSE(addButton(tool)->isEnabled());
    // Playing the preview, which the control panel shows, does not.
    tool.findChild<QPushButton*>(QStringLiteral("previewButton"))->click();
    tool.previewProvider()->inUse = true;
    playback.setPlaying(false);
    playback.setPlaying(true);
    settle();
    EXPECT_TRUE(addButton(tool)->isEnabled());
    EXPECT_EQ(stopped.count(), 0);

    addButton(tool)->click();
    settle();
    EXPECT_EQ(stopped.count(), 1);
    ASSERT_NE(video->cropEnvelope, nullptr);
    EXPECT_EQ(video->cropEnvelope->keyValues.size(), 2u);
    playback.setPlaying(false);
    settle();
}

TEST_F(ZoomTool, TheDefaultCropFillsTheProjectFrameWithTheClipsPicture)
{
    struct Row
    {
        int width, height;
        QTransform expected;
    };
    Row const rows[] = {
        {640, 360, QTransform()},
        {2350, 1000, QTransform::fromScale(2.35 / (16.0 / 9.0), 1)},
        {640, 480, QTransform::fromScale(1, (16.0 / 9.0) / (4.0 / 3.0))},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.width);
        track.width = row.width;
        track.height = row.height;
        ZoomControlEditor tool;
        open(tool);
        expectTransform(tool.defaultTransform().toQTransform(), row.expected, 1e-3);
        select({});
        select({video});
    }
}

TEST_F(ZoomTool, OnlyOneEnabledVideoClipWithAPictureOnAShownTrackIsAccepted)
{
    Timeline::Clip* title = addClip(Titles, 0, 2000, Timeline::Clip::OverlayClip);
    Timeline::Clip* sound = addClip(Music, 0, 2000, Timeline::Clip::AudioClip);
    Timeline::Clip* noPicture = addClip(MainVideo, 6000, 2000, Timeline::Clip::VideoClip, &soundOnly.file);
    Timeline::Clip* disabled = addClip(MainVideo, 9000, 2000);
    {
        auto chain = static_cast<Message::View<Timeline::Clip>*>(&client)->change(disabled);
        chain->enabled = false;
    }
    Timeline::Clip* overlay = addClip(OverlayVideo, 0, 2000);
    client.propose(timeline, [&](Timeline::Object& edited) { edited.hiddenTracks.insert(OverlayVideo); });
    settle();
    ZoomControlEditor tool;
    tool.setTimeline(timeline);
    struct Row
    {
        char const* what;
        std::set<Timeline::Clip const*> clips;
        bool accepted;
    };
    Row const rows[] = {
        {"a video clip", {video}, true},
        {"a title", {title}, false},
        {"a sound", {sound}, false},
        {"a file without a picture", {noPicture}, false},
        {"a disabled clip", {disabled}, false},
        {"a clip on a hidden track", {overlay}, false},
        {"two clips", {video, disabled}, false},
    };
    for (Row const& row : rows)
        EXPECT_EQ(tool.canAccept(row.clips), row.accepted) << row.what;
}

} // namespace
