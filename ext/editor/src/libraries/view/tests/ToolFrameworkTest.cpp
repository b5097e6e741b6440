// The timeline tool panels' base classes on the editor engine and the timeline controller: a small
// panel with one slider that writes the selected clips' volume.

#include "../../logic/tests/TimelineControllerTestSupport.h"

#include "Tools/AbstractTimelineAudioTool.h"
#include "Tools/AbstractTimelineTool.h"
#include "Tools/ControlPanelHeader.h"
#include "Tools/ToolPanel.h"

#include "Editor/Controller.h"
#include "Editor/Object.h"
#include "Message/Types.h"
#include "Message/View.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "SceneTools/NativeAudioFiltrator.h"
#include "StaticPreview/Object.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipStabilizeRequest.h"
#include "Timeline/Object.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>
#include <vector>

namespace {

using namespace TimelineTest;
using ClipSet = std::set<Timeline::Clip const*>;

// Long enough for the engine's 100 ms apply timer.
void runFor(int ms)
{
    QDeadlineTimer const deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// The clip change requests on the bus, in order.
class ClipChanges : public PubSub::Subscriber<Message::Types::Change<Timeline::Clip>>
{
public:
    ClipChanges()
        : PubSub::Agent("ToolFrameworkTest::ClipChanges")
    {
        subscribeAll(typeid(Timeline::Clip).name());
    }
    ~ClipChanges() override { unsubscribeAll(typeid(Timeline::Clip).name()); }

    void notify(Message::Types::Change<Timeline::Clip> const& message) override
    {
        clips.push_back(static_cast<Timeline::Clip const*>(message.object));
    }

    std::vector<Timeline::Clip const*> clips;
};

// Stabilization requests, as the clip's handler hears them.
class StabilizeRequests : public PubSub::Subscriber<Timeline::ClipStabilizeRequest>,
                          public PubSub::Publisher<Timeline::ClipStabilizeRequest>
{
public:
    StabilizeRequests()
        : PubSub::Agent("ToolFrameworkTest::StabilizeRequests")
    {
        subscribeAll(typeid(Timeline::Clip).name());
    }
    ~StabilizeRequests() override { unsubscribeAll(typeid(Timeline::Clip).name()); }

    using PubSub::Publisher<Timeline::ClipStabilizeRequest>::publish;
    void notify(Timeline::ClipStabilizeRequest const& request) override
    {
        heard.emplace_back(request.clip, request.stabilize);
        routedBy.push_back(request.routingObject());
    }

    std::vector<std::pair<Timeline::Clip const*, bool>> heard;
    std::vector<PubSub::Object const*> routedBy;
};

// What a tool does with its controls: they schedule applies; load sets them from the clips (which must
// write nothing back); apply writes them into every clip with one setter chain each.
class VolumeTool : public AbstractTimelineTool
{
public:
    VolumeTool(ActivityPolicy policy, ClipFilter filter = {})
        : AbstractTimelineTool(nullptr, std::move(filter), policy)
        , slider(new QSlider(Qt::Horizontal, this))
    {
        slider->setRange(0, 200);
        connect(slider, &QSlider::valueChanged, this, &VolumeTool::scheduleApply);
    }

    void retranslate() override { setHeaderText(QStringLiteral("Volume")); }
    bool isApplied() const override { return false; }
    bool canAccept(ClipSet const& clips) const override { return !clips.empty() && editor()->timeline; }
    void clear() override { }

    void load() override
    {
        record("load");
        slider->setValue((*editor()->clips.begin())->volume);
    }
    void apply() override
    {
        record("apply");
        auto* clips = static_cast<Message::View<Timeline::Clip>*>(agent());
        for (Timeline::Clip const* clip : editor()->clips) {
            auto chain = clips->change(clip);
            chain->volume = slider->value();
        }
    }
    void reset() override
    {
        record("reset");
        slider->setValue(0);
    }

    using AbstractTimelineTool::doneApply;

    struct Call
    {
        QString what;
        ClipSet clips; // the record's clips at the call
    };

    // The calls so far, as "load apply reset".
    std::string names() const
    {
        QStringList result;
        for (Call const& call : calls)
            result << call.what;
        return result.join(' ').toStdString();
    }
    ClipSet clipsOfLast(QString const& what) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->what == what)
                return it->clips;
        return {};
    }

    QSlider* slider;
    std::vector<Call> calls;

private:
    void record(char const* what) { calls.push_back({what, editor()->clips}); }
};

class AudioProbe : public AbstractTimelineAudioTool
{
public:
    AudioProbe()
        : AbstractTimelineAudioTool(nullptr)
    { }
    void retranslate() override { }
    bool isApplied() const override { return false; }
    void clear() override { }
    void load() override { }
    void apply() override { }
    void reset() override { }
};

// A panel with nothing but the base's state.
class BarePanel : public ToolPanel
{
public:
    BarePanel()
        : ToolPanel(nullptr)
    { }
    void retranslate() override { }
    bool isApplied() const override { return false; }
    bool canAccept(ClipSet const&) const override { return false; }
    void clear() override { }
};

// The engine of editor records and the timeline controller with one timeline: two video clips on the
// main track, the first with its sound on the native audio track, and a music clip.
class ToolFramework : public ControllerFixture
{
protected:
    ToolFramework()
    {
        first = makeClip();
        second = makeClip();
        sound = makeClip(Clip::AudioClip);
        music = makeClip(Clip::AudioClip);
        put({{first, timing(MainVideo, 0, 4000)}, {second, timing(MainVideo, 4000, 4000)},
                {sound, timing(VideoAudio, 0, 4000)}, {music, timing(Music, 0, 8000)}},
            {{sound, linkTo(first)}});
        settle();
    }

    ~ToolFramework() override { settle(); }

    void select(ClipSet const& clips)
    {
        client.select(timeline, clips);
        settle();
    }

    // What the toolset does with a new panel: it follows the project's timeline.
    template <class Tool> Tool& attach(Tool& tool)
    {
        tool.setTimeline(timeline);
        settle();
        return tool;
    }

    Clip* first = nullptr;
    Clip* second = nullptr;
    Clip* sound = nullptr;
    Clip* music = nullptr;
    Editor::Controller editors;
};

TEST(ToolPanelBase, ANewPanelIsDisabledWithItsMenuActionHiddenDisabledAndEmpty)
{
    BarePanel panel;
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_TRUE(panel.headerText().isEmpty());
    EXPECT_FALSE(panel.menuAction()->isEnabled());
    EXPECT_FALSE(panel.menuAction()->isVisible());
    EXPECT_TRUE(panel.menuAction()->text().isEmpty());
    EXPECT_TRUE(panel.activityAction()->isCheckable());
    EXPECT_FALSE(panel.activityAction()->isChecked());
    EXPECT_NE(panel.menuAction(), panel.activityAction());

    panel.setEnabled(true);
    EXPECT_TRUE(panel.menuAction()->isEnabled());
    EXPECT_TRUE(panel.menuAction()->isVisible());
    panel.setEnabled(false);
    EXPECT_FALSE(panel.menuAction()->isEnabled());
    EXPECT_FALSE(panel.menuAction()->isVisible());
}

TEST(ToolPanelBase, TheHeaderTextReachesTheMenuActionAndIsAnnouncedAtEverySet)
{
    BarePanel panel;
    QSignalSpy spy(&panel, &ToolPanel::headerTextChanged);
    panel.setHeaderText(QStringLiteral("Speed"));
    panel.setHeaderText(QStringLiteral("Speed"));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("Speed"));
    EXPECT_EQ(panel.menuAction()->text(), QStringLiteral("Speed"));

    // How a tool's form sets it.
    panel.setProperty("headerText", QStringLiteral("Fade"));
    EXPECT_EQ(panel.headerText(), QStringLiteral("Fade"));
    EXPECT_EQ(panel.menuAction()->text(), QStringLiteral("Fade"));
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(ToolFramework, APanelIsEnabledWithItsMenuActionExactlyWhileTheSelectionGivesItClips)
{
    VolumeTool tool(AbstractTimelineTool::AlwaysActive);
    EXPECT_EQ(tool.editor()->engine, &editors);
    EXPECT_TRUE(tool.editor()->enabled);
    int changes = 0;
    QObject::connect(
        &tool, &AbstractTimelineTool::editorChanged, [&](Editor::Object const* to, Editor::Object const* from) {
            ++changes;
            EXPECT_EQ(to, tool.editor());
            EXPECT_NE(from, to) << "the previous state is a copy";
        });
    attach(tool);
    EXPECT_EQ(tool.editor()->timeline, timeline);
    EXPECT_EQ(changes, 1);

    struct Case
    {
        char const* name;
        ClipSet selection;
        bool enabled;
    };
    Case const cases[] = {
        {"one clip", {second}, true},
        {"nothing", {}, false},
        {"two clips", {second, music}, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.selection);
        EXPECT_EQ(tool.editor()->clips, c.selection);
        EXPECT_EQ(tool.isEnabled(), c.enabled);
        EXPECT_EQ(tool.menuAction()->isVisible(), c.enabled);
        EXPECT_EQ(tool.menuAction()->isEnabled(), c.enabled);
    }
}

// A large project's pictures arrive clip by clip after it opens: a new picture alone is no change for the
// panels, while any other change of a clip they edit makes them load again.
TEST_F(ToolFramework, AClipChangeReloadsThePanelButANewPreviewPictureAloneDoesNot)
{
    VolumeTool tool(AbstractTimelineTool::AlwaysActive);
    attach(tool);
    select({second});
    tool.calls.clear();
    int changes = 0;
    QObject::connect(&tool, &AbstractTimelineTool::editorChanged, [&] { ++changes; });

    {
        auto edit = client.Timeline::Details::ClipViewBase::change(second);
        edit->preview = new StaticPreview::Object; // the clip's engine keeps it
    }
    settle();
    ASSERT_NE(second->preview, nullptr);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(tool.names(), "");

    {
        auto edit = client.Timeline::Details::ClipViewBase::change(second);
        edit->volume = 60;
    }
    settle();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tool.names(), "load");
    EXPECT_EQ(tool.slider->value(), 60);
}

TEST_F(ToolFramework, AnOnActivityToolNeitherLoadsNorAppliesBeforeItIsSwitchedOn)
{
    VolumeTool tool(AbstractTimelineTool::OnActivity);
    EXPECT_FALSE(tool.editor()->enabled);
    attach(tool);
    select({second});
    EXPECT_EQ(tool.editor()->clips, ClipSet {second});
    EXPECT_TRUE(tool.isEnabled()) << "accepted, though switched off";
    tool.slider->setValue(150);
    runFor(250);
    EXPECT_EQ(tool.names(), "");
    EXPECT_EQ(second->volume, 100);

    tool.activityAction()->setChecked(true);
    settle();
    EXPECT_TRUE(tool.editor()->enabled);
    EXPECT_EQ(tool.names(), "load");
    EXPECT_EQ(tool.slider->value(), 100);
    runFor(250);
    EXPECT_EQ(tool.names(), "load") << "the controls set by the load write nothing back";

    tool.activityAction()->setChecked(false);
    settle();
    EXPECT_FALSE(tool.editor()->enabled);
    EXPECT_EQ(tool.names(), "load reset");
}

TEST_F(ToolFramework, ABurstOfControlChangesGivesOneApplyWithTheLastValue)
{
    VolumeTool tool(AbstractTimelineTool::AlwaysActive);
    attach(tool);
    select({second, music});
    ASSERT_EQ(tool.names(), "load");
    ClipChanges requests;

    tool.slider->setFocus();
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(tool.slider, Qt::Key_Right);
    EXPECT_EQ(tool.slider->value(), 120);
    runFor(300);

    EXPECT_EQ(tool.names(), "load apply") << "no reload by the panel's own apply";
    EXPECT_EQ(tool.clipsOfLast("apply"), (ClipSet {second, music}));
    EXPECT_EQ(second->volume, 120);
    EXPECT_EQ(music->volume, 120);
    EXPECT_EQ(requests.clips.size(), 2u) << "one change request per clip";
}

TEST_F(ToolFramework, ASelectionChangeRunsTheQueuedApplyOnTheOldClipsUnlessOneWasDeleted)
{
    struct Case
    {
        char const* name;
        bool deleteOld;
        char const* calls;
    };
    Case const cases[] = {
        {"old clips kept", false, "load apply reset load"},
        {"an old clip deleted", true, "load reset load"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Clip* old = makeClip();
        Clip* next = makeClip();
        put({{old, timing(OverlayVideo, 0, 2000)}, {next, timing(OverlayVideo, 2000, 2000)}});
        settle();
        VolumeTool tool(AbstractTimelineTool::AlwaysActive);
        attach(tool);
        select({old});

        // Nothing between the control change and the selection change lets the apply timer fire.
        tool.slider->setValue(60);
        if (c.deleteOld)
            client.propose(timeline, [&](Object& edited) { edited.clips.erase(old); });
        client.select(timeline, {next});
        settle();

        EXPECT_EQ(tool.names(), c.calls);
        EXPECT_EQ(tool.clipsOfLast("load"), ClipSet {next});
        if (!c.deleteOld) {
            EXPECT_EQ(tool.clipsOfLast("apply"), ClipSet {old});
            EXPECT_EQ(old->volume, 60);
        }
        EXPECT_EQ(next->volume, 100);
        runFor(250);
        EXPECT_EQ(tool.names(), c.calls) << "nothing was left queued";
        EXPECT_EQ(next->volume, 100);
        select({});
    }
}

TEST_F(ToolFramework, DoneApplyWritesTheControlsThenPutsTheToolAway)
{
    VolumeTool tool(AbstractTimelineTool::OnActivity);
    attach(tool);
    select({second});
    tool.activityAction()->setChecked(true);
    settle();
    QSignalSpy completed(&tool, &ToolPanel::completed);

    tool.slider->setValue(40);
    tool.doneApply();
    settle();
    EXPECT_EQ(completed.count(), 1);
    EXPECT_FALSE(tool.activityAction()->isChecked());
    EXPECT_FALSE(tool.editor()->enabled);
    EXPECT_EQ(tool.names(), "load apply reset");
    EXPECT_EQ(second->volume, 40);
}

TEST_F(ToolFramework, TheClipFilterNarrowsTheSelectionBeforeTheToolIsAsked)
{
    VolumeTool tool(AbstractTimelineTool::AlwaysActive, NativeAudioFiltrator());
    attach(tool);
    select({first, sound});
    EXPECT_EQ(tool.editor()->clips, ClipSet {first});
    select({sound});
    EXPECT_TRUE(tool.editor()->clips.empty());
    EXPECT_FALSE(tool.isEnabled());
}

TEST_F(ToolFramework, AnAudioToolEditsOneAudioClipOrTheNativeSoundOfOneVideo)
{
    Clip* silent = makeClip();
    put({{silent, timing(MainVideo, 8000, 2000)}});
    Clip* title = makeClip(Clip::OverlayClip);
    put({{title, timing(Titles, 0, 2000)}});
    settle();

    struct Case
    {
        char const* name;
        ClipSet selection;
        ClipSet audios;
        bool accepted;
    };
    Case const cases[] = {
        {"a video with its native sound", {first}, {sound}, true},
        {"the video and its own sound", {first, sound}, {sound}, true},
        {"an audio clip alone", {music}, {music}, true},
        {"an audio clip and a video with its sound", {first, music}, {sound, music}, false},
        {"two audio clips", {sound, music}, {sound, music}, false},
        {"a video without a sound", {second}, {}, false},
        {"a video whose sound is elsewhere", {silent}, {}, false},
        {"a title", {title}, {}, false},
    };
    AudioProbe tool;
    attach(tool);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.selection);
        EXPECT_EQ(tool.audios(c.selection), c.audios);
        EXPECT_EQ(tool.canAccept(c.selection), c.accepted);
        EXPECT_EQ(tool.isEnabled(), c.accepted);
        EXPECT_EQ(tool.currentClip(), c.accepted ? *c.audios.begin() : nullptr);
    }

    tool.setTimeline(nullptr);
    settle();
    EXPECT_FALSE(tool.canAccept({music})) << "no timeline, nothing accepted";
    EXPECT_FALSE(tool.isEnabled());
}

TEST(ToolHeader, TheIndicatorAsksToResetWhenAppliedAndToOpenOtherwise)
{
    struct Case
    {
        char const* name;
        bool applied;
        int resets;
        int activations;
    };
    Case const cases[] = {
        {"applied", true, 1, 0},
        {"not applied", false, 0, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ControlPanelHeader header(nullptr);
        header.show();
        auto* indicator = header.findChild<QToolButton*>("appliedButton");
        ASSERT_TRUE(indicator);
        QSignalSpy resets(&header, &ControlPanelHeader::resetRequested);
        QSignalSpy activations(&header, &ControlPanelHeader::activated);
        header.setApplied(c.applied);
        EXPECT_EQ(indicator->property("applied").toBool(), c.applied);
        QTest::mouseClick(indicator, Qt::LeftButton);
        EXPECT_EQ(resets.count(), c.resets);
        EXPECT_EQ(activations.count(), c.activations);
    }

    ControlPanelHeader header(nullptr);
    header.show();
    auto* title = header.findChild<QPushButton*>("expandButton");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("styleHint").toString(), QStringLiteral("down"));
    header.setText(QStringLiteral("Colour"));
    EXPECT_EQ(title->text(), QStringLiteral("Colour"));
    QSignalSpy activations(&header, &ControlPanelHeader::activated);
    QTest::mouseClick(title, Qt::LeftButton);
    EXPECT_EQ(activations.count(), 1);
}

TEST(ClipStabilizeRequestBus, ARequestIsRoutedByItsClipToWhoeverHandlesClips)
{
    Timeline::Clip clip;
    StabilizeRequests bus;
    bus.publish(Timeline::ClipStabilizeRequest(&clip, true));
    bus.publish(Timeline::ClipStabilizeRequest(&clip, false));
    using Heard = std::pair<Timeline::Clip const*, bool>;
    EXPECT_EQ(bus.heard, (std::vector<Heard> {{&clip, true}, {&clip, false}}));
    ASSERT_EQ(bus.routedBy.size(), 2u);
    EXPECT_EQ(bus.routedBy[0], static_cast<PubSub::Object const*>(&clip));
}

} // namespace
