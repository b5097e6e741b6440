#include "ShellTestSupport.h"

#include "util/Hotkeys/KlipwerkHotkeys.h"
#include "util/Actions/ControlAvailabilityController.h"
#include "util/IPC/Controller.h"

#include "AppEvents/Messages.h"

#include "Timeline/TimelineScene.h"
#include "Timeline/TimelineWidget.h"

#include <QTest>

#include <appactions/ActionParser.h>
#include <appactions/HotkeyActionHandler.h>

#include "Composition/CompositionView.h"
#include "Composition/Marker.h"
#include "Composition/MarkerView.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Composition/RangeView.h"
#include "Selection/Set.h"
#include "Selection/View.h"
#include "Timeline/Clip.h"
#include "Timeline/Details/ClipViewBase.h"
#include "Timeline/Details/ObjectViewBase.h"
#include "Timeline/Link.h"
#include "Timeline/Object.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ShellTest;
using C = Action::ControlAvailabilityController;

namespace {

// Owns a timeline with its clips and selection and a composition with its marker and range, and
// applies every change asked of them, as their controllers do.
class Model : public Timeline::Details::ObjectViewBase,
              public Timeline::Details::ClipViewBase,
              public Selection::View<Timeline::Clip>,
              public Composition::CompositionView,
              public Composition::MarkerView,
              public Composition::RangeView
{
public:
    Model()
        : PubSub::Agent("ControlAvailabilityTest::Model")
    {
        range.from = 0;
        range.to = 10000;
        composition.marker = &marker;
        composition.range = &range;
        composition.markers.insert(&marker);
        composition.ranges.insert(&range);
        Composition::MarkerView::doAdd(&marker, true);
        Composition::RangeView::doAdd(&range, true);
        Composition::CompositionView::doAdd(&composition, true);
        timeline.selection = &selection;
        timeline.composition = &composition;
        Selection::View<Timeline::Clip>::doAdd(&selection, true);
        Timeline::Details::ObjectViewBase::doAdd(&timeline, true);
    }
    ~Model() override
    {
        Timeline::Details::ObjectViewBase::doRemove(&timeline);
        Selection::View<Timeline::Clip>::doRemove(&selection);
        for (auto const& clip : clips)
            Timeline::Details::ClipViewBase::doRemove(clip.get());
        Composition::CompositionView::doRemove(&composition);
        Composition::RangeView::doRemove(&range);
        Composition::MarkerView::doRemove(&marker);
    }

    Timeline::Clip* add(int type, int track, long long timestamp = 0, long long duration = 4000, bool broken = false)
    {
        clips.push_back(std::make_unique<Timeline::Clip>());
        Timeline::Clip* clip = clips.back().get();
        clip->type = Timeline::Clip::ClipType(type);
        clip->broken = broken;
        clip->timeline = &timeline;
        clip->sourceDuration = duration;
        Timeline::Details::ClipViewBase::doAdd(clip, true);
        auto chain = Timeline::Details::ObjectViewBase::change(&timeline);
        Timeline::ClipTiming timing;
        timing.track = TrackTypes::TrackType(track);
        timing.timestamp = timestamp;
        timing.duration = duration;
        timing.sourceDuration = duration;
        chain->clips[clip] = timing;
        return clip;
    }
    void link(Timeline::Clip const* slave, Timeline::Clip const* master)
    {
        auto chain = Timeline::Details::ObjectViewBase::change(&timeline);
        chain->links[slave].master = master;
    }
    void select(std::set<Timeline::Clip const*> items)
    {
        auto chain = Selection::View<Timeline::Clip>::change(&selection);
        chain->items = std::move(items);
    }
    void moveMarker(long long position)
    {
        auto chain = Composition::MarkerView::change(&marker);
        chain->position = position;
    }
    void setBroken(Timeline::Clip const* clip, bool broken)
    {
        auto chain = Timeline::Details::ClipViewBase::change(clip);
        chain->broken = broken;
    }

    Composition::Marker marker;
    Composition::Range range;
    Composition::Object composition;
    Selection::Set<Timeline::Clip> selection;
    Timeline::Object timeline;
    std::vector<std::unique_ptr<Timeline::Clip>> clips;
};

QStringList const kConditions {C::COND_COMPOSITION, C::COND_EXPORT, C::COND_SELECTION, C::COND_REMOVE,
    C::COND_VIDEOSELECTED, C::COND_ONEVIDEOSELECTED, C::COND_TRANSPOSE, C::COND_UNDO, C::COND_REDO, C::COND_COPY,
    C::COND_PASTE, C::COND_GOFORWARD, C::COND_GOBACKWARD, C::COND_SPLIT, C::COND_EDITABLE, C::COND_PROJECT,
    C::COND_INSPECTOR, C::COND_FULLSCREEN, C::COND_VOICEOVER, C::COND_SLIDESHOW, C::COND_PROJECT_SETTINGS,
    C::COND_TIMELINE, C::COND_POSITIONING, C::COND_WORKSPACE, C::COND_TARNWELL, C::COND_BRIGHTLOOM, C::COND_FREEZE,
    C::COND_BEATDETECTION, C::COND_ANIMATE, C::COND_FREESTANDING_PLAYER, C::COND_AUDIOSELECTED, C::COND_TUTORIAL,
    QStringLiteral("noSuchCondition")};

// One control per condition, owned by owner, registered with the controller.
QMap<QString, QAction*> probes(C& controller, QObject& owner)
{
    QMap<QString, QAction*> controls;
    for (QString const& name : kConditions) {
        auto* control = new QAction(&owner);
        control->setProperty("condition", name);
        controls[name] = control;
        controller.parseControl(control);
    }
    return controls;
}

// One control per condition, read after each pass.
// A bus of its own: a program of another test joining a shared session's bus changes the start state and
// so adds passes of its own.
class Availability : public ShellTest::Fixture
{
protected:
    Availability()
    {
        controller.setSystemVersionSource([this] { return version; });
        controls = probes(controller, owner);
        controller.setTimeline(&model.timeline);
        controller.setComposition(&model.composition);
        settle();
    }

    bool on(QString const& name)
    {
        settle();
        return controls.value(name)->isEnabled();
    }

    std::pair<int, int> version {12, 0};
    Model model;
    C controller;
    QObject owner;
    QMap<QString, QAction*> controls;
};

TEST_F(Availability, AnEmptySelectionSwitchesTheSelectionConditionsOff)
{
    model.add(1, 16);
    settle();
    for (QString const& name : {C::COND_SELECTION, C::COND_REMOVE, C::COND_COPY, C::COND_VIDEOSELECTED,
             C::COND_ONEVIDEOSELECTED, C::COND_TRANSPOSE, C::COND_SPLIT, C::COND_FREEZE, C::COND_BEATDETECTION,
             C::COND_AUDIOSELECTED})
        EXPECT_FALSE(on(name)) << name.toStdString();
    EXPECT_FALSE(on(C::COND_INSPECTOR));
    controller.setTransitonSelected(true);
    EXPECT_TRUE(on(C::COND_INSPECTOR));
    EXPECT_TRUE(on(C::COND_EXPORT));
    EXPECT_TRUE(on(C::COND_SLIDESHOW));
    EXPECT_TRUE(on("noSuchCondition"));
}

TEST_F(Availability, SelectionsDecideTheEditingConditions)
{
    struct Row
    {
        const char* what;
        std::vector<std::pair<int, int>> clips; // type, track; the broken one is marked by type -1
        std::vector<std::pair<QString, bool>> expected;
    };
    std::vector<Row> const rows = {
        {"one video", {{1, 16}},
            {{C::COND_SELECTION, true}, {C::COND_VIDEOSELECTED, true}, {C::COND_ONEVIDEOSELECTED, true},
                {C::COND_SPLIT, true}, {C::COND_INSPECTOR, true}, {C::COND_COPY, true}, {C::COND_BEATDETECTION, false}}},
        {"one broken among several", {{1, 16}, {-1, 16}},
            {{C::COND_SELECTION, false}, {C::COND_REMOVE, true}, {C::COND_PASTE, false}, {C::COND_SPLIT, false},
                {C::COND_INSPECTOR, false}, {C::COND_ANIMATE, false}}},
        {"two audio", {{2, 96}, {2, 64}}, {{C::COND_BEATDETECTION, false}, {C::COND_INSPECTOR, false}}},
        {"one audio and a video", {{2, 96}, {1, 16}}, {{C::COND_BEATDETECTION, true}, {C::COND_VIDEOSELECTED, true}}},
        {"a title alone", {{4, 80}}, {{C::COND_INSPECTOR, true}, {C::COND_VIDEOSELECTED, false}}},
        {"a title and a clip of its track", {{4, 80}, {4, 80}}, {{C::COND_INSPECTOR, false}}},
        {"free audio alone", {{2, 96}}, {{C::COND_AUDIOSELECTED, true}, {C::COND_ONEVIDEOSELECTED, false}}},
    };
    for (Row const& row : rows) {
        Model local;
        C availability;
        availability.setSystemVersionSource([] { return std::make_pair(12, 0); });
        QObject parent;
        QMap<QString, QAction*> const controls = probes(availability, parent);
        availability.setTimeline(&local.timeline);
        availability.setComposition(&local.composition);
        local.moveMarker(1000);
        std::set<Timeline::Clip const*> selected;
        for (auto const& [type, track] : row.clips)
            selected.insert(local.add(type < 0 ? 1 : type, track, 0, 4000, type < 0));
        local.select(selected);
        settle();
        for (auto const& [name, value] : row.expected)
            EXPECT_EQ(controls.value(name)->isEnabled(), value) << row.what << ": " << name.toStdString();
    }
}

TEST_F(Availability, TheMarkerDecidesTheSteps)
{
    model.add(1, 16, 0, 10000);
    struct Row
    {
        long long position;
        bool backward;
        bool forward;
        bool voiceover;
    };
    for (Row const row : {Row {0, false, true, true}, Row {5000, true, true, true}, Row {10000, true, false, false}}) {
        model.moveMarker(row.position);
        EXPECT_EQ(on(C::COND_GOBACKWARD), row.backward) << row.position;
        EXPECT_EQ(on(C::COND_GOFORWARD), row.forward) << row.position;
        EXPECT_EQ(on(C::COND_VOICEOVER), row.voiceover) << row.position;
    }
}

TEST_F(Availability, VoiceOverSwitchesEditingOffAndBack)
{
    Timeline::Clip* clip = model.add(1, 16, 0, 10000);
    model.moveMarker(1000);
    model.select({clip});
    EXPECT_TRUE(on(C::COND_SPLIT));
    controller.setProjectActionsEnabled(false);
    controller.setVoiceOverInProgress(true);
    for (QString const& name : {C::COND_SPLIT, C::COND_SELECTION, C::COND_PROJECT, C::COND_FULLSCREEN,
             C::COND_GOFORWARD, C::COND_TIMELINE, C::COND_POSITIONING, C::COND_PROJECT_SETTINGS, C::COND_SLIDESHOW})
        EXPECT_FALSE(on(name)) << name.toStdString();
    EXPECT_TRUE(on(C::COND_WORKSPACE));
    controller.setVoiceOverInProgress(false);
    for (QString const& name : {C::COND_SPLIT, C::COND_SELECTION, C::COND_PROJECT, C::COND_FULLSCREEN,
             C::COND_GOFORWARD, C::COND_TIMELINE, C::COND_POSITIONING, C::COND_PROJECT_SETTINGS, C::COND_SLIDESHOW})
        EXPECT_TRUE(on(name)) << name.toStdString();
}

TEST_F(Availability, EditingOffDisablesTheEditingGroupWhateverTheSelection)
{
    Timeline::Clip* clip = model.add(1, 16, 0, 10000);
    model.moveMarker(1000);
    model.select({clip});
    EXPECT_TRUE(on(C::COND_SPLIT));
    controller.setEditingEnabled(false);
    for (QString const& name : {C::COND_SELECTION, C::COND_REMOVE, C::COND_SPLIT, C::COND_EDITABLE, C::COND_ANIMATE,
             C::COND_INSPECTOR, C::COND_SLIDESHOW})
        EXPECT_FALSE(on(name)) << name.toStdString();
    EXPECT_TRUE(on(C::COND_PROJECT));
    controller.setEditingEnabled(true);
    EXPECT_TRUE(on(C::COND_SPLIT));
}

TEST_F(Availability, TheCaptureToolNeedsASystemNewerThanTenSix)
{
    for (auto const& [major, minor, expected] : {std::tuple {10, 6, false}, std::tuple {10, 7, true},
             std::tuple {11, 0, true}, std::tuple {12, 0, true}}) {
        version = {major, minor};
        controller.markAsDirty({C::COND_BRIGHTLOOM});
        EXPECT_EQ(on(C::COND_BRIGHTLOOM), expected) << major << "." << minor;
    }
    EXPECT_TRUE(on(C::COND_TARNWELL));
}

TEST_F(Availability, ManyMarksMakeOnePassAndOnlyBrokenChangesMarkTheSelection)
{
    // The companion link joins its bus in its own time and then asks for a pass of its own (seen under load
    // between the marks below and their pass): not a mark of this case.
    QObject::disconnect(IPC::Controller::instance(), &IPC::Controller::startStateChanged, &controller, nullptr);
    Timeline::Clip* clip = model.add(1, 16, 0, 10000);
    model.select({clip});
    // The pass the selection asks for may come late under load: counted once it has run.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !controller.passPending(); }, 10000));
    int const before = controller.passes();
    for (int i = 0; i < 50; ++i)
        controller.markAsDirty({C::COND_SPLIT, C::COND_COPY});
    model.moveMarker(2000);
    ASSERT_TRUE(controller.passPending());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !controller.passPending(); }, 10000));
    EXPECT_EQ(controller.passes(), before + 1);

    EXPECT_TRUE(on(C::COND_SELECTION));
    model.setBroken(clip, true);
    EXPECT_FALSE(on(C::COND_SELECTION));
    EXPECT_TRUE(on(C::COND_REMOVE));
}

TEST_F(Availability, ControlsAreRegisteredByTheirConditionAndHiddenOnAsk)
{
    QObject parent;
    auto* empty = new QAction(&parent);
    empty->setProperty("condition", QString());
    auto* hidden = new QAction(&parent);
    hidden->setProperty("condition", C::COND_SELECTION);
    hidden->setProperty("conditionAction", C::COND_ACTION_HIDE);
    auto* other = new QAction(&parent);
    other->setProperty("condition", C::COND_SELECTION);
    other->setProperty("conditionAction", QStringLiteral("show"));
    for (QObject* control : {static_cast<QObject*>(empty), static_cast<QObject*>(hidden), static_cast<QObject*>(other)})
        controller.parseControl(control);
    settle();
    EXPECT_TRUE(empty->isEnabled());
    EXPECT_FALSE(controller.controlsOf(QString()).contains(empty));
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(other->isEnabled());
    EXPECT_TRUE(other->isVisible());

    controller.disableConditions({"noSuchCondition"});
    EXPECT_FALSE(on("noSuchCondition"));
    controller.enableConditions({"noSuchCondition"});
    EXPECT_TRUE(on("noSuchCondition"));

    delete other;
    EXPECT_FALSE(controller.controlsOf(C::COND_SELECTION).contains(other));
}

TEST_F(Availability, ATutorialPageHoldsTheProjectControlsAndGivesThemBackAtOnce)
{
    QStringList const held {C::COND_TUTORIAL, C::COND_PROJECT, C::COND_PROJECT_SETTINGS};
    for (bool const active : {true, false}) {
        AppEvents::Sender().publish(AppEvents::TutorialStateNotification(active));
        // Before the pass: a click that closes a page goes on to these controls right away.
        for (QString const& name : held)
            EXPECT_EQ(controls.value(name)->isEnabled(), !active) << name.toStdString() << " " << active;
        for (QString const& name : held)
            EXPECT_EQ(on(name), !active) << name.toStdString() << " after the pass";
    }
    controller.setProjectActionsEnabled(false);
    settle();
    AppEvents::Sender().publish(AppEvents::TutorialStateNotification(false));
    EXPECT_FALSE(controls.value(C::COND_PROJECT)->isEnabled()) << "still switched off by the window";
}

TEST_F(Availability, AnEmbeddedPlayerHidesItsButtonsAtOnce)
{
    EXPECT_TRUE(on(C::COND_FULLSCREEN));
    controller.setPlayerEmbedded(true);
    EXPECT_FALSE(controls.value(C::COND_FULLSCREEN)->isVisible()) << "before the pass";
    EXPECT_FALSE(controls.value(C::COND_FREESTANDING_PLAYER)->isVisible());
    EXPECT_FALSE(on(C::COND_FULLSCREEN));
    EXPECT_FALSE(on(C::COND_FREESTANDING_PLAYER));
    controller.setPlayerEmbedded(false);
    EXPECT_TRUE(controls.value(C::COND_FULLSCREEN)->isVisible());
    EXPECT_TRUE(on(C::COND_FULLSCREEN));
    controller.setPlayerFreestanding(true);
    EXPECT_FALSE(on(C::COND_FULLSCREEN));
    EXPECT_TRUE(on(C::COND_FREESTANDING_PLAYER));
}

TEST_F(Availability, AudioSelectionsFollowTheirLinks)
{
    Timeline::Clip* video = model.add(1, 16, 0, 4000);
    Timeline::Clip* native = model.add(2, 48, 0, 4000);
    Timeline::Clip* pip = model.add(1, 32, 0, 4000);
    Timeline::Clip* pipNative = model.add(2, 48, 0, 4000);
    model.link(native, video);
    model.link(pipNative, pip);
    struct Row
    {
        const char* what;
        std::set<Timeline::Clip const*> selection;
        bool audio;
    };
    for (Row const& row : {Row {"native audio alone", {native}, true}, Row {"video with its audio", {video, native}, true},
             Row {"audio of two tracks", {native, pipNative}, false}, Row {"video alone", {video}, false},
             Row {"video with another's audio", {video, pipNative}, false}}) {
        model.select(row.selection);
        EXPECT_EQ(on(C::COND_AUDIOSELECTED), row.audio) << row.what;
    }
}

} // namespace

namespace {

TEST_F(Availability, TimelineActionsTakeTheirKeysAndConditions)
{
    TimelineWidget timeline;
    QList<QAction*> const actions = timeline.menuActions();
    ASSERT_EQ(actions.size(), 42);
    Vorlix::App::ActionParser parser;
    auto* hotkeys = new Vorlix::App::HotkeyActionHandler;
    static_cast<Vorlix::App::IHotkeyEditor*>(hotkeys)->setHotkeys(KlipwerkHotkeys::unitedWith(hotkeys->hotkeys()));
    parser.addHandler(hotkeys);
    parser.parseActions(actions);
    for (QAction* action : actions)
        controller.parseControl(action);
    model.add(1, 16);
    settle();
    struct Row
    {
        int key;
        char const* text;
        QKeySequence shortcut;
        bool enabled;
    };
    Row const rows[] = {
        {3, "Split", QKeySequence(Qt::CTRL | Qt::Key_B), false},
        {7, "Delete", QKeySequence(Qt::Key_Delete), false},
        {1, "Play / Pause", QKeySequence(), true},
        {34, "Mute track", QKeySequence(), true},
    };
    for (Row const& row : rows) {
        QAction* action = timeline.scene()->menuAction(TimelineScene::MenuAction(row.key));
        ASSERT_NE(action, nullptr) << row.text;
        EXPECT_EQ(action->text(), QString::fromLatin1(row.text));
        EXPECT_EQ(action->shortcut(), row.shortcut) << row.text;
        EXPECT_EQ(action->isEnabled(), row.enabled) << row.text << " with nothing selected";
    }
}

} // namespace
