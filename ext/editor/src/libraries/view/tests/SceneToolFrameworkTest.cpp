#include "SceneToolTestSupport.h"

#include "SceneTools/NativeAudioFiltrator.h"
#include "Tools/ToolPanel.h"

#include "EditPlaybackTracker.h"
#include "Effect/Crop.h"
#include "Effect/Transpose.h"
#include "ModelEditor.h"

#include <libVQtUtil/ExclusiveService.h>

#include <QSignalSpy>
#include <QStringList>

namespace {

using namespace SceneToolTest;

// A crop-like tool that records its calls.
class ProbeTool : public AbstractSceneEffectTool
{
public:
    explicit ProbeTool(QSet<int> ids = {Effect::Crop::TYPE_ID})
        : PubSub::Agent("ProbeTool")
        , AbstractSceneEffectTool(std::move(ids))
    { }

    void retranslate() override { }
    void load() override
    {
        calls << "load";
        if (scheduleWhileLoading) {
            auto const lock = lockApply();
            scheduleApply();
        }
    }
    void apply() override { calls << "apply"; }
    void reset() override { calls << "reset"; }

    QStringList calls;
    bool scheduleWhileLoading = false;
};

using Framework = SceneToolFixture;

TEST_F(Framework, AToolIsSwitchedOffAtFirstAndTakesTheSelectedVideoClipWhenSwitchedOn)
{
    ProbeTool tool;
    EXPECT_FALSE(tool.editorObject()->enabled);
    EXPECT_EQ(tool.editorObject()->engine, &editors);
    attach(tool, false);
    EXPECT_EQ(tool.editorObject()->clips, std::set<Timeline::Clip const*> {video});
    EXPECT_TRUE(tool.isEnabled());
    EXPECT_TRUE(tool.calls.isEmpty()) << "switched off: nothing to load";

    tool.activityAction()->setChecked(true);
    settle();
    EXPECT_TRUE(tool.editorObject()->enabled);
    EXPECT_EQ(tool.calls, QStringList {"load"});
    EXPECT_EQ(tool.currentClip(), video);
    EXPECT_EQ(sceneHelper.currentClient(), tool.sceneClient()) << "a persistent scene is taken at the load";
}

TEST_F(Framework, OnlyOneVideoClipWithAPictureIsAccepted)
{
    Timeline::Clip* second = addClip(MainVideo, 4000, 2000);
    Timeline::Clip* sound = addClip(LinkedAudio, 0, 2000, Timeline::Clip::AudioClip);
    Timeline::Clip* noPicture = addClip(MainVideo, 6000, 2000, Timeline::Clip::VideoClip, &soundOnly.file);
    Timeline::Clip* noFile = addClip(MainVideo, 8000, 2000, Timeline::Clip::VideoClip, nullptr);
    Timeline::Clip* nativeSound = addClip(VideoAudio, 0, 4000, Timeline::Clip::AudioClip);

    struct Case
    {
        char const* name;
        std::set<Timeline::Clip const*> selection;
        std::set<Timeline::Clip const*> edited;
    };
    Case const cases[] = {
        {"one video clip", {video}, {video}},
        {"two video clips", {video, second}, {}},
        {"an audio clip", {sound}, {}},
        {"a file without a picture", {noPicture}, {}},
        {"no file", {noFile}, {}},
        {"the native sound is left out before the tool is asked", {video, nativeSound}, {video}},
        {"only the native sound", {nativeSound}, {}},
    };
    ProbeTool tool;
    attach(tool);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.selection);
        EXPECT_EQ(tool.editorObject()->clips, c.edited);
        EXPECT_EQ(tool.isEnabled(), !c.edited.empty());
        EXPECT_EQ(tool.currentClip(), c.edited.empty() ? nullptr : *c.edited.begin());
    }
}

TEST_F(Framework, TheToolsViewObservesItsOwnRecordAndNoOther)
{
    ProbeTool tool;
    ProbeTool other;
    ModelEditor const& view = tool.modelEditor();
    EXPECT_TRUE(view.editorIsObserved(tool.editorObject()));
    EXPECT_FALSE(view.editorIsObserved(other.editorObject()));
    EXPECT_EQ(view.editorOwnerPointer(other.editorObject()), other.editorObject());
    EXPECT_EQ(tool.editorObject()->worker, static_cast<Editor::Worker const*>(&view));
    EXPECT_TRUE(editors.Editor::Details::ObjectViewBase::knows(tool.editorObject()));
}

TEST(NativeAudioFiltrator, DropsClipsOfOtherTimelinesAndOfTheNativeSoundTrack)
{
    Timeline::Object timeline;
    Timeline::Clip video, nativeSound, music, stranger;
    timeline.clips[&video] = timing(MainVideo, 0, 1000);
    timeline.clips[&nativeSound] = timing(VideoAudio, 0, 1000);
    timeline.clips[&music] = timing(Music, 0, 1000);
    std::set<Timeline::Clip const*> const all {&video, &nativeSound, &music, &stranger};

    std::set<Timeline::Clip const*> clips = all;
    NativeAudioFiltrator()(clips, &timeline);
    EXPECT_EQ(clips, (std::set<Timeline::Clip const*> {&video, &music}));
    clips = all;
    NativeAudioFiltrator()(clips, nullptr);
    EXPECT_EQ(clips, all) << "without a timeline nothing is known to drop";
}

TEST_F(Framework, SwitchingOffMidEditResetsGivesTheSceneBackAndCompletesOnce)
{
    ProbeTool tool;
    attach(tool);
    ASSERT_EQ(sceneHelper.currentClient(), tool.sceneClient());
    QSignalSpy completed(&tool, &ToolPanel::completed);
    int changed = 0;
    QObject::connect(&tool, &AbstractSceneTool::editorChanged, [&] { ++changed; });
    QSignalSpy state(&tool, &ToolPanel::stateChanged);

    tool.activityAction()->setChecked(false);
    settle();
    EXPECT_EQ(tool.calls, (QStringList {"load", "reset"}));
    EXPECT_EQ(sceneHelper.currentClient(), nullptr);
    EXPECT_FALSE(tool.sceneClient()->isInUse());
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(state.count(), 1);
    EXPECT_FALSE(tool.editorObject()->enabled);
    EXPECT_TRUE(tool.isEnabled()) << "the clip is still there to edit";
    select({});
    select({video});
    EXPECT_EQ(completed.count(), 1) << "a tool already off is not put away again";

    // Put away by the tool itself: the action follows.
    tool.activityAction()->setChecked(true);
    settle();
    ASSERT_TRUE(tool.editorObject()->enabled);
    tool.done();
    EXPECT_EQ(completed.count(), 2) << "within the change";
    EXPECT_FALSE(tool.activityAction()->isChecked());
    settle();
    EXPECT_EQ(tool.calls, (QStringList {"load", "reset", "load", "reset"}));
}

TEST_F(Framework, DoneApplyWritesALastTimeUnlessTheApplyLockIsHeld)
{
    struct Case
    {
        char const* name;
        int locks;
        QStringList calls;
    };
    Case const cases[] = {
        {"free", 0, {"load", "apply", "reset"}},
        {"locked", 1, {"load", "reset"}},
        {"locked twice", 2, {"load", "reset"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeTool tool;
        attach(tool);
        QSignalSpy completed(&tool, &ToolPanel::completed);
        {
            std::vector<AbstractSceneTool::ApplyLock> locks;
            for (int i = 0; i < c.locks; ++i)
                locks.push_back(tool.lockApply());
            EXPECT_EQ(tool.isApplyLocked(), c.locks > 0);
            tool.doneApply();
        }
        EXPECT_FALSE(tool.isApplyLocked());
        settle();
        EXPECT_FALSE(tool.editorObject()->enabled);
        EXPECT_EQ(tool.calls, c.calls);
        EXPECT_EQ(completed.count(), 1);
        EXPECT_FALSE(editors.isApplyScheduled(tool.editorObject()));
    }
}

TEST_F(Framework, TheApplyLockNestsAndDropsRequestsInsteadOfQueueingThem)
{
    ProbeTool tool;
    attach(tool);
    {
        auto outer = tool.lockApply();
        {
            auto inner = tool.lockApply();
            tool.scheduleApply();
        }
        EXPECT_TRUE(tool.isApplyLocked()) << "the outer lock still holds";
        tool.scheduleApply();
        EXPECT_FALSE(editors.isApplyScheduled(tool.editorObject()));
    }
    EXPECT_FALSE(tool.isApplyLocked());
    runFor(150);
    EXPECT_EQ(tool.calls, QStringList {"load"}) << "nothing was waiting for the lock to go";

    tool.scheduleApply();
    EXPECT_TRUE(editors.isApplyScheduled(tool.editorObject()));
    runFor(150);
    EXPECT_EQ(tool.calls, (QStringList {"load", "apply"}));

    // A tool that schedules while it loads under the lock writes nothing back.
    ProbeTool loading;
    loading.scheduleWhileLoading = true;
    attach(loading);
    EXPECT_EQ(loading.calls, QStringList {"load"});
    EXPECT_FALSE(editors.isApplyScheduled(loading.editorObject()));
}

TEST_F(Framework, LosingTheSceneSwitchesOffOnlyAToolThatKeepsItsScene)
{
    struct Case
    {
        char const* name;
        bool persistent;
        bool anotherClient; // else the scene's size changes under the tool
        bool switchedOff;
    };
    Case const cases[] = {
        {"taken by another client", true, true, true},
        {"taken during a short use", false, true, false},
        {"resized elsewhere", true, false, true},
        {"resized elsewhere, not held", false, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeTool tool;
        tool.enablePersistentScene(c.persistent);
        attach(tool);
        QSignalSpy released(&tool, &AbstractSceneTool::sceneReleased);
        QSignalSpy completed(&tool, &ToolPanel::completed);
        EXPECT_EQ(sceneHelper.currentClient() == tool.sceneClient(), c.persistent);
        ExclusiveClient other(&sceneHelper);
        if (c.anotherClient) {
            tool.sceneClient()->use(); // a short use of its own, for the tool that does not keep the scene
            other.use();
        } else {
            scene->setSceneRect(scene->sceneRect().adjusted(0, 0, 10, 10));
        }
        settle();
        EXPECT_EQ(released.count(), 1);
        EXPECT_EQ(tool.editorObject()->enabled, !c.switchedOff);
        EXPECT_EQ(completed.count(), c.switchedOff ? 1 : 0);
        EXPECT_FALSE(tool.sceneClient()->isInUse());
        other.finalize();
        tool.sceneClient()->finalize();
    }
}

TEST_F(Framework, EditClipMovesTheToolToAnotherClip)
{
    Timeline::Clip* second = addClip(MainVideo, 4000, 2000);
    ProbeTool tool;
    attach(tool);
    tool.editClip(second);
    settle();
    EXPECT_EQ(tool.editorObject()->clips, std::set<Timeline::Clip const*> {second});
    EXPECT_EQ(tool.currentClip(), second);
    EXPECT_EQ(tool.calls, (QStringList {"load", "reset", "load"}));
}

TEST_F(Framework, TheManagedEffectIsFoundAndClearedOnItsOwn)
{
    ProbeTool tool({Effect::Crop::TYPE_ID});
    EXPECT_EQ(tool.getCurrentEffect(), nullptr) << "no clip";
    tool.clear();
    attach(tool);
    EXPECT_EQ(tool.getCurrentEffect(), nullptr);
    EXPECT_FALSE(tool.isApplied());

    {
        auto chain = client.Timeline::Details::ClipViewBase::change(video);
        chain->effects = {new Effect::Transpose, new Effect::Crop};
    }
    settle();
    ASSERT_EQ(video->effects.size(), 2u);
    Effect::Object const* crop = video->effects.back();
    EXPECT_EQ(tool.getCurrentEffect(), crop);
    EXPECT_TRUE(tool.isApplied());

    tool.clear();
    settle();
    ASSERT_EQ(video->effects.size(), 1u);
    EXPECT_EQ(video->effects.front()->id, Effect::Transpose::TYPE_ID);
    EXPECT_FALSE(tool.isApplied());
}

TEST_F(Framework, DestroyingAToolMidEditLeavesTheSceneFree)
{
    auto tool = std::make_unique<ProbeTool>();
    attach(*tool);
    ASSERT_EQ(sceneHelper.currentClient(), tool->sceneClient());
    Editor::Object const* record = tool->editorObject();
    tool.reset();
    settle();
    EXPECT_EQ(sceneHelper.currentClient(), nullptr);
    EXPECT_FALSE(editors.isApplyScheduled(record));
    EXPECT_FALSE(editors.Editor::Details::ObjectViewBase::knows(record)) << "the record went with its tool";
    select({});
    select({video});
}

TEST_F(Framework, PlaybackPositionChangesRefreshTheBackgroundOnlyWhenItsPreviewIsOn)
{
    for (bool preview : {false, true}) {
        SCOPED_TRACE(preview);
        ProbeTool tool;
        int pictures = 0;
        tool.sceneEditor().setBackgroundDelegate([&](Timeline::Clip const*, long long) {
            ++pictures;
            return std::unique_ptr<Types::Image const>();
        });
        tool.sceneEditor().enableBackgroundPreview(preview);
        attach(tool);
        runFor(50);
        int const afterLoad = pictures;
        emit tool.playbackTracker().editPositionChanged();
        emit tool.playbackTracker().playbackAvailable();
        runFor(50);
        EXPECT_EQ(pictures > afterLoad, preview);
    }
}

// The consumer as the tools use it, against the fake engine.
class SnapshotAsker : public Composition::SnapshotConsumer
{
public:
    SnapshotAsker()
        : PubSub::Agent("SceneToolTest::SnapshotAsker")
    { }
};

// Answers twice, with pictures that tell when they go.
class TwiceAnswering : public PubSub::Subscriber<Composition::RangeSnapshotRequest>,
                       public PubSub::Publisher<Composition::SnapshotNotification>
{
public:
    struct Counted : Types::Image
    {
        explicit Counted(int* alive)
            : Types::Image(QPixmap(4, 4))
            , alive(alive)
        {
            ++*alive;
        }
        ~Counted() override { --*alive; }
        int* alive;
    };

    TwiceAnswering()
        : PubSub::Agent("SceneToolTest::TwiceAnswering")
    {
        subscribeAll("N11Composition5RangeE");
    }
    ~TwiceAnswering() override { unsubscribeAll("N11Composition5RangeE"); }

    void notify(Composition::RangeSnapshotRequest const& request) override
    {
        for (int i = 0; i < 2; ++i) {
            auto* picture = new Counted(&alive);
            last = picture;
            publish(Composition::SnapshotNotification(request.image, picture));
        }
    }

    int alive = 0;
    Types::Image const* last = nullptr;
};

TEST_F(Framework, ASnapshotComesBackWithinTheRequestOrNotAtAll)
{
    SnapshotAsker asker;
    Composition::Range const* range = video->range;
    ASSERT_NE(range, nullptr);

    snapshots.answering = false;
    EXPECT_EQ(asker.requestSnapshot(range, 500, false, {}, {}, Composition::RangeSnapshotRequest::None), nullptr);
    EXPECT_EQ(snapshots.rangeRequests, 1);

    snapshots.answering = true;
    std::deque<std::unique_ptr<Effect::Object const>> extra;
    extra.push_back(std::make_unique<Effect::Crop>());
    auto picture
        = asker.requestSnapshot(range, 700, true, {15, 16}, std::move(extra), Composition::RangeSnapshotRequest::Crop);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->toImage().pixelColor(5, 5), snapshots.colour);
    EXPECT_EQ(snapshots.range, range);
    EXPECT_EQ(snapshots.time, 700);
    EXPECT_TRUE(snapshots.projectFrame);
    EXPECT_EQ(snapshots.excluded, (std::set<unsigned int> {15, 16}));
    EXPECT_EQ(snapshots.transformationLevel, Composition::RangeSnapshotRequest::Crop);
    ASSERT_EQ(snapshots.extraEffects.size(), 1u);
    EXPECT_EQ(snapshots.extraEffects.front()->id, Effect::Crop::TYPE_ID);
    EXPECT_EQ(asker.storedSnapshot(), nullptr) << "handed to the caller";

    auto composed = asker.requestSnapshot(timeline, 1200, Composition::CompositionSnapshotRequest::Overlays, {range});
    ASSERT_NE(composed, nullptr);
    EXPECT_EQ(snapshots.video, static_cast<Media::Video const*>(timeline));
    EXPECT_EQ(snapshots.time, 1200);
    EXPECT_EQ(snapshots.compositionLevel, Composition::CompositionSnapshotRequest::Overlays);
    EXPECT_EQ(snapshots.ranges, std::set<Composition::Range const*> {range});

    // The answer goes to the one request that asked.
    SnapshotAsker bystander;
    snapshots.colour = Qt::red;
    auto mine = asker.requestSnapshot(range, 0, false, {}, {}, Composition::RangeSnapshotRequest::None);
    EXPECT_EQ(bystander.storedSnapshot(), nullptr);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->toImage().pixelColor(0, 0), QColor(Qt::red));
}

TEST(SnapshotConsumer, ALaterAnswerReplacesAndDeletesTheEarlierPicture)
{
    TwiceAnswering engine;
    SnapshotAsker asker;
    Composition::Range range;
    auto picture = asker.requestSnapshot(&range, 0, false, {}, {}, Composition::RangeSnapshotRequest::None);
    EXPECT_EQ(picture.get(), engine.last);
    EXPECT_EQ(engine.alive, 1);
    picture.reset();
    EXPECT_EQ(engine.alive, 0);
}

// A tool panel on its own, as the toolset shows it.
class PlainPanel : public ToolPanel
{
public:
    PlainPanel()
        : ToolPanel(nullptr)
    { }
    void retranslate() override { }
    bool isApplied() const override { return false; }
    bool canAccept(std::set<Timeline::Clip const*> const&) const override { return true; }
    void clear() override { }
};

TEST(ToolPanel, ReportsEnabledChangesAndDrawsTheStyleSheetBackground)
{
    PlainPanel panel;
    EXPECT_FALSE(panel.isEnabled()) << "nothing to edit yet";
    QSignalSpy enabled(&panel, &ToolPanel::enabledChanged);
    panel.setEnabled(true);
    panel.setEnabled(true);
    panel.setEnabled(false);
    ASSERT_EQ(enabled.count(), 2);
    EXPECT_TRUE(enabled.at(0).at(0).toBool());
    EXPECT_FALSE(enabled.at(1).at(0).toBool());

    EXPECT_TRUE(panel.activityAction()->isCheckable());
    panel.activityAction()->setChecked(true);
    emit panel.completed();
    EXPECT_FALSE(panel.activityAction()->isChecked()) << "a tool put away is switched off";

    panel.setStyleSheet(QStringLiteral("PlainPanel, ToolPanel { background: rgb(10, 200, 30); }"));
    panel.resize(40, 30);
    QImage const picture = panel.grab().toImage();
    EXPECT_EQ(picture.pixelColor(20, 15), QColor(10, 200, 30));
}

} // namespace
