// The slow motion and beat detection panels on the editor engine and the timeline controller; slow motion
// also through the composition engine, on media whose frames show their own index.

#include "../../logic/tests/TimelineControllerTestSupport.h"

#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"
#include "SnapshotTestSupport.h"

#include "Tools/BeatDetectionControlEditor.h"
#include "Tools/SlowMotionControlEditor.h"

#include "BeatDetection/DetectionNotification.h"
#include "BeatDetection/Object.h"
#include "BeatDetection/StartDetectionRequest.h"
#include "BeatDetection/SubscriptionObject.h"
#include "Composition/Controller.h"
#include "Composition/Object.h"
#include "Dialog.h"
#include "Editor/Controller.h"
#include "Editor/Object.h"
#include "Media/Audio.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "Message/Types.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Resource/Controller.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <typeinfo>
#include <vector>

namespace {

using namespace TimelineTest;
using ClipSet = std::set<Timeline::Clip const*>;
using Detection = BeatDetection::DetectionNotification;

void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Past the engine's 100 ms apply timer.
void runFor(int ms)
{
    QDeadlineTimer const deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

template <class T> T* child(QWidget& parent, char const* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The change requests of timelines and of clips on the bus.
class Changes : public PubSub::Subscriber<Message::Types::Change<Timeline::Object>, Message::Types::Change<Clip>>
{
public:
    Changes()
        : PubSub::Agent("BeatSlowMotionToolTest::Changes")
    {
        subscribeAll(typeid(Timeline::Object).name());
        subscribeAll(typeid(Clip).name());
    }
    ~Changes() override
    {
        unsubscribeAll(typeid(Timeline::Object).name());
        unsubscribeAll(typeid(Clip).name());
    }

    void notify(Message::Types::Change<Timeline::Object> const&) override { ++timelines; }
    void notify(Message::Types::Change<Clip> const& message) override
    {
        clips.push_back(static_cast<Clip const*>(message.object));
    }

    int timelines = 0;
    std::vector<Clip const*> clips;
};

// Switches a tool on over the timeline, as the toolset and the user do.
template <class Tool> void attach(Tool& tool, Object const* timeline)
{
    tool.setTimeline(timeline);
    tool.activityAction()->setChecked(true);
    settle();
}

// ---------------------------------------------------------------------------------------------------------
// The two panels

TEST(SlowMotionAndBeatPanels, TheFormsNameThePanelsForTheToolsetAndTheStyleSheet)
{
    SlowMotionControlEditor slowMotion(nullptr);
    BeatDetectionControlEditor beats(nullptr);
    struct Case
    {
        ToolPanel* panel;
        char const* header;
        char const* word;
    };
    for (Case const& c :
        {Case {&slowMotion, "Slow Motion", "slowmotion"}, Case {&beats, "Beat Detection", "beatAccuracy"}}) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(c.panel->headerText(), c.header);
        EXPECT_EQ(c.panel->menuAction()->text(), c.header);
        EXPECT_EQ(c.panel->property("styleHint").toString(), "panel");
        EXPECT_EQ(c.panel->property("panel").toString(), c.word);
        EXPECT_FALSE(c.panel->isEnabled()) << "no clips yet";
        c.panel->retranslate();
        EXPECT_EQ(c.panel->headerText(), c.header);
    }
    QSlider* slider = child<QSlider>(slowMotion, "slowMotionSlider");
    EXPECT_EQ(slider->value(), 100);
    EXPECT_EQ(slider->toolTip(), "100%");
    EXPECT_EQ(child<QPushButton>(beats, "detect")->property("statisticsEvent").toString(), "BEAT_DETECTION_CLICKED");
    EXPECT_EQ(child<QDoubleSpinBox>(beats, "accuracySpinBox")->text(), "2.00 sec");
}

// ---------------------------------------------------------------------------------------------------------
// Slow motion

// A video clip of 8 s at its own speed on the main track, selected, and the panel switched on.
class SlowMotionTool : public ControllerFixture
{
protected:
    SlowMotionTool()
    {
        video = makeClip(Clip::VideoClip, 8000);
        put({{video, timing(MainVideo, 0, 8000, 8000)}});
        settle();
    }
    ~SlowMotionTool() override { settle(); }

    void select(ClipSet const& clips)
    {
        client.select(timeline, clips);
        settle();
    }
    void setTiming(Clip const* clip, long long sourceDuration, long long sourcePosition, long long duration)
    {
        client.propose(timeline, [&](Object& edited) {
            ClipTiming& t = edited.clips.at(clip);
            t.sourceDuration = sourceDuration;
            t.sourcePosition = sourcePosition;
            t.duration = duration;
        });
        settle();
    }
    SlowMotionControlEditor& open()
    {
        tool = std::make_unique<SlowMotionControlEditor>(nullptr);
        attach(*tool, timeline);
        select({});
        select({video});
        return *tool;
    }
    QSlider* slider() { return child<QSlider>(*tool, "slowMotionSlider"); }
    QSpinBox* spinBox() { return child<QSpinBox>(*tool, "slowMotionSpinBox"); }

    Clip* video = nullptr;
    Editor::Controller editors;
    std::unique_ptr<SlowMotionControlEditor> tool;
};

TEST_F(SlowMotionTool, ThePanelShowsTheClipsSpeedAsAPercentageWithinTheSlidersRange)
{
    struct Case
    {
        char const* name;
        long long clipSource, timingSource; // speed = clip / timing
        int shown;
        bool applied;
    };
    Case const cases[] = {
        {"own speed", 8000, 8000, 100, false},
        {"a third", 8000, 24024, 33, true},
        {"twice as fast", 8000, 4000, 100, true},
        {"a twentieth", 8000, 160000, 10, true},
        {"half", 4000, 8000, 50, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Clip* clip = makeClip(Clip::VideoClip, c.clipSource);
        put({{clip, timing(MainVideo, 20000, 8000, c.timingSource)}});
        settle();
        video = clip;
        open();
        EXPECT_EQ(slider()->value(), c.shown);
        EXPECT_EQ(spinBox()->value(), c.shown);
        EXPECT_EQ(tool->isApplied(), c.applied);
        tool.reset();
        client.propose(timeline, [&](Object& edited) { edited.clips.erase(clip); });
        settle();
    }
}

TEST_F(SlowMotionTool, FiftyPercentDoublesTheTimingOnceAndAgainChangesNothing)
{
    open();
    Changes changes;
    slider()->setValue(50);
    runFor(250);
    EXPECT_EQ(changes.timelines, 1);
    EXPECT_EQ(at(video).sourceDuration, 16000);
    EXPECT_EQ(at(video).sourcePosition, 0);
    EXPECT_EQ(at(video).duration, 16000);
    EXPECT_EQ(video->sourceDuration, 8000) << "the clip itself is not changed";
    EXPECT_TRUE(tool->isApplied());

    tool->apply();
    settle();
    EXPECT_EQ(changes.timelines, 1) << "the clip is already at half speed";
}

TEST_F(SlowMotionTool, TypingAPercentageMovesTheSliderAndSchedulesOneApply)
{
    open();
    QSpinBox* box = spinBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("25"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(slider()->value(), 25);
    EXPECT_EQ(slider()->toolTip(), QStringLiteral("25%"));
    EXPECT_TRUE(editors.isApplyScheduled(tool->editor()));
    Changes changes;
    runFor(250);
    EXPECT_EQ(changes.timelines, 1);
    EXPECT_EQ(at(video).duration, 32000);
}

TEST_F(SlowMotionTool, ClearingGivesTheTimingTheClipsOwnSpeedAndLeavesTheControls)
{
    // A quarter of the speed: 5 s of source played over 20 s, of which 16 s from 4 s on.
    video = makeClip(Clip::VideoClip, 5000);
    put({{video, timing(MainVideo, 8000, 16000, 20000, 4000)}});
    settle();
    open();
    ASSERT_EQ(slider()->value(), 25);
    long long const timestamp = at(video).timestamp;
    Changes changes;
    tool->clear();
    EXPECT_EQ(changes.timelines, 1);
    EXPECT_EQ(at(video).sourceDuration, 5000);
    EXPECT_EQ(at(video).sourcePosition, 1000);
    EXPECT_EQ(at(video).duration, 4000);
    EXPECT_EQ(at(video).timestamp, timestamp);
    EXPECT_FALSE(tool->isApplied());
    EXPECT_EQ(slider()->value(), 25) << "until the engine loads the changed clip";
    settle();
    EXPECT_EQ(slider()->value(), 100);

    tool->clear();
    settle();
    EXPECT_EQ(changes.timelines, 1) << "a clip at its own speed is left alone";
}

TEST_F(SlowMotionTool, ALengthOfZeroGivesNoSpeedToShowOrChange)
{
    struct Case
    {
        char const* name;
        long long clipSource, timingSource;
    };
    Case const cases[] = {{"timing without a source length", 8000, 0}, {"clip without a source length", 0, 8000}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Clip* clip = makeClip(Clip::VideoClip, c.clipSource);
        put({{clip, timing(MainVideo, 20000, 8000, 8000)}});
        settle();
        // Past the controller's own upkeep of new timings.
        client.propose(timeline, [&](Object& edited) { edited.clips.at(clip).sourceDuration = c.timingSource; });
        settle();
        ClipTiming const before = at(clip);
        video = clip;
        open();
        EXPECT_EQ(slider()->value(), 100);
        Changes changes;
        slider()->setValue(50);
        runFor(250);
        tool->clear();
        settle();
        EXPECT_EQ(changes.timelines, 0);
        EXPECT_TRUE(Timeline::sameTiming(at(clip), before));
        tool.reset();
        client.propose(timeline, [&](Object& edited) { edited.clips.erase(clip); });
        settle();
    }
}

TEST_F(SlowMotionTool, OnlyOneMovingVideoClipIsAccepted)
{
    Clip* music = makeClip(Clip::AudioClip, 8000);
    Clip* title = makeClip(Clip::OverlayClip, 6000);
    Clip* still = makeClip(Clip::VideoClip, 4000);
    still->unlimitedDuration = true;
    Clip* other = makeClip(Clip::VideoClip, 8000);
    put({{music, timing(Music, 0, 8000, 8000)}, {title, timing(Titles, 0, 6000, 6000)},
        {still, timing(MainVideo, 8000, 4000, 4000)}, {other, timing(MainVideo, 12000, 8000, 8000)}});
    settle();
    open();
    ASSERT_TRUE(tool->isEnabled());
    struct Case
    {
        char const* name;
        ClipSet clips;
    };
    Case const cases[] = {{"an audio clip", {music}}, {"a title", {title}}, {"a still picture", {still}},
        {"two video clips", {video, other}}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.clips);
        EXPECT_FALSE(tool->isEnabled());
        EXPECT_EQ(tool->currentClip(), nullptr);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Slow motion through the composition engine

// The index an index-clip picture shows at its centre.
int indexAt(QImage const& picture)
{
    QColor const c = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    return static_cast<int>(std::lround((c.red() - 8) / 16.0) + 16 * std::lround((c.green() - 8) / 16.0));
}

// The timeline controller builds the composition of a timeline whose clip plays an opened index clip;
// the engine renders it.
struct SlowMotionRender
{
    SlowMotionRender()
        : timeline(client.addTimeline([](Object& edited) {
            edited.width = 64;
            edited.height = 48;
            edited.frameRateN = 25;
            edited.frameRateD = 1;
        }))
    {
        file = files.open(MediaTest::indexClip(25, 4));
        EXPECT_TRUE(files.waitDone(file));
        EXPECT_TRUE(file->isOpened);
        clip = new Clip;
        clip->type = Clip::VideoClip;
        clip->file = file;
        clip->sourceDuration = file->length;
        client.propose(
            timeline, [&](Object& edited) { edited.clips[clip] = timing(MainVideo, 0, file->length, file->length); });
        client.select(timeline, {clip});
        CompositionTest::idle();
    }

    // The source frames the timeline shows at the middle of each 40 ms from `from` on.
    std::vector<int> framesShown(long long from, int count)
    {
        std::vector<int> shown;
        if (!timeline->composition || !timeline->composition->video)
            return shown;
        auto const* request = player.request(timeline->composition->video);
        EXPECT_TRUE(player.waitAvailable(request));
        for (int i = 0; i < count; ++i) {
            QImage const picture = snapshots.composition(
                timeline->composition->video, from + 40 * i + 20, Composition::CompositionSnapshotRequest::Output);
            shown.push_back(picture.isNull() ? -1 : indexAt(picture));
        }
        player.drop(request);
        return shown;
    }

    MediaTest::Rig rig;
    Effect::Helper effectHelper;
    Effect::SettingsFactory effectSettings;
    Transition::SettingsFactory transitionSettings;
    Media::SourceController mediaSources;
    Composition::Controller compositions;
    Resource::Controller resources;
    MediaTest::FileRequester files;
    Editor::Controller editors;
    Timeline::Controller timelines;
    Client client;
    CompositionTest::VideoPlayer player;
    CompositionTest::SnapshotRequester snapshots;
    Object const* timeline;
    Media::File* file = nullptr;
    Clip* clip = nullptr;
};

TEST(SlowMotionOnTheEngine, AtFiftyPercentEachSourceFrameIsShownTwice)
{
    SlowMotionRender render;
    ASSERT_EQ(render.file->length, 4000);
    EXPECT_EQ(render.framesShown(0, 6), (std::vector<int> {0, 1, 2, 3, 4, 5}));

    SlowMotionControlEditor tool(nullptr);
    attach(tool, render.timeline);
    render.client.select(render.timeline, {});
    render.client.select(render.timeline, {render.clip});
    settle();
    ASSERT_TRUE(tool.isEnabled());
    child<QSlider>(tool, "slowMotionSlider")->setValue(50);
    runFor(250);
    CompositionTest::idle();
    ASSERT_EQ(render.timeline->clips.at(render.clip).duration, 8000);
    EXPECT_EQ(render.framesShown(0, 8), (std::vector<int> {0, 0, 1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(render.framesShown(7040, 4), (std::vector<int> {88, 88, 89, 89}));
}

// ---------------------------------------------------------------------------------------------------------
// Beat detection

// What the beat-detection handler does, played by the test: it takes start requests and answers them.
class DetectionHandler : public PubSub::Subscriber<BeatDetection::StartDetectionRequest>,
                         public PubSub::Publisher<Detection>
{
public:
    DetectionHandler()
        : PubSub::Agent("BeatSlowMotionToolTest::DetectionHandler")
    {
        subscribeAll(typeid(BeatDetection::SubscriptionObject).name());
    }
    ~DetectionHandler() override { unsubscribeAll(typeid(BeatDetection::SubscriptionObject).name()); }

    void notify(BeatDetection::StartDetectionRequest const& request) override
    {
        requests.push_back({request.object, request.audio});
    }

    void answer(Detection::State state, BeatDetection::Object const* result = nullptr, std::size_t which = 0)
    {
        ASSERT_LT(which, requests.size());
        publish(Detection(requests[which].subscription, state, state == Detection::Running ? 0.5 : 1.0, result));
    }

    struct Request
    {
        BeatDetection::SubscriptionObject const* subscription;
        Media::Audio const* audio;
    };
    std::vector<Request> requests;
};

// Takes the title and text of every message box that opens while it lives, and closes the box.
class WarningCatcher
{
public:
    WarningCatcher()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->property("kwAnswered").toBool())
                return;
            box->setProperty("kwAnswered", QVariant(true));
            shown.push_back({box->windowTitle(), box->text()});
            box->reject();
        });
        m_timer.start();
    }

    std::vector<std::pair<QString, QString>> shown;

private:
    QTimer m_timer;
};

// An opened sound file, as the media controller leaves it; it outlives the timeline's clips of it.
struct SoundFile
{
    SoundFile()
    {
        composition.audio = &sound;
        file.composition = &composition;
        file.isOpened = true;
    }

    Media::Audio sound;
    Composition::Object composition;
    Media::File file;
    Media::File unopened; // no composition
};

// Two music clips of a sound file, the first selected, and the panel switched on.
class BeatTool : public SoundFile, public ControllerFixture
{
protected:
    BeatTool()
    {
        Dialog::initialize(false);
        first = makeClip(Clip::AudioClip, 10000, &file);
        second = makeClip(Clip::AudioClip, 10000, &file);
        put({{first, timing(Music, 0, 10000, 10000)}, {second, timing(Music, 10000, 10000, 10000)}});
        settle();
        tool = std::make_unique<BeatDetectionControlEditor>(nullptr);
        attach(*tool, timeline);
        select({first});
    }
    ~BeatTool() override
    {
        tool.reset();
        settle();
    }

    void select(ClipSet const& clips)
    {
        client.select(timeline, clips);
        settle();
    }
    void giveRhythm(Clip const* clip, long long interval)
    {
        auto* rhythm = new BeatDetection::Object;
        rhythm->interval = interval;
        rhythm->beats = {{500, 0.5}, {1000, 0.9}};
        auto chain = static_cast<Message::View<Clip>*>(&client)->change(clip);
        chain->rhythm = rhythm;
    }
    QPushButton* button() { return child<QPushButton>(*tool, "detect"); }
    QSlider* slider() { return child<QSlider>(*tool, "accuracySlider"); }
    QDoubleSpinBox* spinBox() { return child<QDoubleSpinBox>(*tool, "accuracySpinBox"); }
    QString page() { return child<QStackedWidget>(*tool, "stackedWidget")->currentWidget()->objectName(); }

    Clip* first = nullptr;
    Clip* second = nullptr;
    Editor::Controller editors;
    DetectionHandler handler;
    std::unique_ptr<BeatDetectionControlEditor> tool;
};

TEST_F(BeatTool, AFinishedDetectionStoresItsBeatsWithTheSlidersIntervalAndTheNextLoadShowsTheAccuracyPage)
{
    EXPECT_EQ(page(), "detectPage");
    EXPECT_FALSE(tool->isApplied());
    QTest::mouseClick(button(), Qt::LeftButton);
    EXPECT_FALSE(button()->isEnabledTo(tool.get()));
    ASSERT_EQ(handler.requests.size(), 1u);
    EXPECT_EQ(handler.requests[0].audio, &sound);

    handler.answer(Detection::Running);
    EXPECT_FALSE(button()->isEnabledTo(tool.get())) << "a detection under way keeps the button";

    BeatDetection::Object found;
    found.beats = {{250, 0.3}, {750, 1.0}};
    Changes changes;
    handler.answer(Detection::Finished, &found);
    EXPECT_TRUE(button()->isEnabledTo(tool.get()));
    ASSERT_EQ(changes.clips, std::vector<Clip const*> {first});
    ASSERT_NE(first->rhythm, nullptr);
    EXPECT_NE(first->rhythm, &found) << "the tool stores a copy";
    EXPECT_EQ(first->rhythm->beats, found.beats);
    EXPECT_EQ(first->rhythm->interval, 2000);
    settle();
    EXPECT_EQ(page(), "accuracyPage");
    EXPECT_TRUE(tool->isApplied());

    handler.answer(Detection::Finished, &found);
    EXPECT_EQ(changes.clips.size(), 1u) << "an ended detection is no longer heard";
}

TEST_F(BeatTool, TheResultGoesToTheClipTheDetectionWasStartedFor)
{
    QTest::mouseClick(button(), Qt::LeftButton);
    select({second});
    BeatDetection::Object found;
    found.beats = {{250, 0.3}};
    handler.answer(Detection::Finished, &found);
    settle();
    ASSERT_NE(first->rhythm, nullptr);
    EXPECT_EQ(first->rhythm->beats, found.beats);
    EXPECT_EQ(second->rhythm, nullptr);
    EXPECT_EQ(page(), "detectPage") << "the selected clip has not been analysed";

    // The analysed clip left the timeline during the detection: the result is dropped.
    QTest::mouseClick(button(), Qt::LeftButton);
    ASSERT_EQ(handler.requests.size(), 2u);
    client.propose(timeline, [&](Object& edited) { edited.clips.erase(second); });
    settle();
    Changes changes;
    handler.answer(Detection::Finished, &found, 1);
    settle();
    EXPECT_TRUE(changes.clips.empty());
    EXPECT_TRUE(button()->isEnabledTo(tool.get()));
}

TEST_F(BeatTool, AnEndWithoutBeatsWarnsOnTheNextPassOfTheEventLoopButACancelDoesNot)
{
    struct Case
    {
        char const* name;
        Detection::State state;
        bool warns;
    };
    Case const cases[] = {{"failed", Detection::Failed, true}, {"cancelled", Detection::Cancelled, false},
        {"finished without beats", Detection::Finished, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        WarningCatcher warnings;
        Changes changes;
        QTest::mouseClick(button(), Qt::LeftButton);
        ASSERT_FALSE(button()->isEnabledTo(tool.get()));
        handler.answer(c.state, nullptr, handler.requests.size() - 1);
        EXPECT_TRUE(button()->isEnabledTo(tool.get()));
        EXPECT_TRUE(warnings.shown.empty()) << "never within the notification";
        runFor(100);
        if (c.warns) {
            ASSERT_EQ(warnings.shown.size(), 1u);
            EXPECT_EQ(warnings.shown[0].first, "No beats detected");
            EXPECT_EQ(warnings.shown[0].second, "Could not detect any beats in the selected audio file.");
        } else {
            EXPECT_TRUE(warnings.shown.empty());
        }
        EXPECT_TRUE(changes.clips.empty());
        EXPECT_EQ(first->rhythm, nullptr);
    }
}

TEST_F(BeatTool, WithoutOpenMediaNothingIsSentAndTheButtonStaysUsable)
{
    struct Case
    {
        char const* name;
        bool withFile;
    };
    for (Case const& c : {Case {"no file", false}, Case {"no composition", true}}) {
        SCOPED_TRACE(c.name);
        Clip* clip = makeClip(Clip::AudioClip, 10000, c.withFile ? &unopened : nullptr);
        put({{clip, timing(Music, 30000, 10000, 10000)}});
        select({clip});
        QTest::mouseClick(button(), Qt::LeftButton);
        EXPECT_TRUE(button()->isEnabledTo(tool.get()));
        EXPECT_TRUE(handler.requests.empty());
        client.propose(timeline, [&](Object& edited) { edited.clips.erase(clip); });
        settle();
    }
}

TEST_F(BeatTool, TheIntervalControlsFollowEachOtherAndTheAnalysedClip)
{
    giveRhythm(first, 1500);
    select({});
    select({first});
    EXPECT_EQ(page(), "accuracyPage");
    EXPECT_EQ(slider()->value(), 1500);
    EXPECT_EQ(spinBox()->text(), "1.50 sec");

    struct Case
    {
        double seconds;
        int ms; // truncated
    };
    for (Case const& c : {Case {0.56, 560}, Case {2.01, 2009}}) {
        SCOPED_TRACE(c.seconds);
        Changes changes;
        spinBox()->setValue(c.seconds);
        EXPECT_EQ(slider()->value(), c.ms);
        EXPECT_EQ(slider()->toolTip(), spinBox()->text());
        runFor(250);
        ASSERT_EQ(changes.clips, std::vector<Clip const*> {first});
        EXPECT_EQ(first->rhythm->interval, c.ms);
        EXPECT_EQ(first->rhythm->beats.size(), 2u);
    }

    slider()->setValue(slider()->minimum());
    EXPECT_EQ(spinBox()->text(), "0.03 sec");
    spinBox()->setValue(9.0);
    EXPECT_DOUBLE_EQ(spinBox()->value(), 4.0);
}

TEST_F(BeatTool, ClearingRemovesTheRhythmAndShowsTheNewInterval)
{
    giveRhythm(first, 1500);
    select({});
    select({first});
    Changes changes;
    tool->clear();
    EXPECT_EQ(changes.clips, std::vector<Clip const*> {first});
    EXPECT_EQ(first->rhythm, nullptr);
    EXPECT_EQ(spinBox()->text(), "2.00 sec");
    EXPECT_EQ(slider()->value(), 2000);
    settle();
    EXPECT_EQ(page(), "detectPage");
    EXPECT_FALSE(tool->isApplied());
}

} // namespace
