#include "ModalDriver.h"
#include "WindowRig.h"

#include "gui/MainWindow/TimelineProvider.h"
#include "gui/TransitionSettingsDialog.h"
#include "ui_MainWindow.h"

#include "Collection/ContextMenuController.h"
#include "Composition/Marker.h"
#include "Composition/MarkerView.h"
#include "Composition/Object.h"
#include "Editor/Controller.h"
#include "Effect/SideBySide.h"
#include "Media/File.h"
#include "Overlay/Preset.h"
#include "Player/PiPEditor.h"
#include "Player/PlayerEditWidget.h"
#include "Player/PlayerView.h"
#include "Selection/Set.h"
#include "Selection/View.h"
#include "Timeline/Clip.h"
#include "Timeline/TimelineWidget.h"
#include "Timeline/View.h"
#include "Tools/EditPanel.h"
#include "Workspace/WorkspaceWidget.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

using namespace ShellTest;

namespace {

class Changer : public Timeline::Details::ObjectViewBase,
                public Composition::MarkerView,
                public Selection::View<Timeline::Clip>
{
public:
    Changer()
        : PubSub::Agent("EditRoutingTest::Changer")
    { }
    // A view edits only what it knows.
    Timeline::Details::ObjectViewBase::SetterChain change(Timeline::Object const* timeline)
    {
        Timeline::Details::ObjectViewBase::observe(timeline);
        return Timeline::Details::ObjectViewBase::change(timeline);
    }
    void select(Timeline::Object const* timeline, std::set<Timeline::Clip const*> items)
    {
        Selection::View<Timeline::Clip>::observe(timeline->selection);
        auto chain = Selection::View<Timeline::Clip>::change(timeline->selection);
        chain->items = std::move(items);
    }
    void moveMarker(Composition::Marker const* marker, long long position)
    {
        Composition::MarkerView::observe(marker);
        auto chain = Composition::MarkerView::change(marker);
        chain->position = position;
        chain->user = true;
    }
};

class EditRouting : public WindowFixture
{
protected:
    EditRouting()
    {
        makeWindow();
        editWidget = window->form()->playerEditWidget;
        workspace = window->form()->workspaceWidget;
        inspector = window->findChild<TransitionSettingsDialog*>();
    }

    Timeline::Object const* timeline() const { return window->timelineProvider()->timeline(); }

    // The timeline controller owns the clips it is given, with their presets.
    Timeline::Clip const* add(TrackTypes::TrackType track, bool overlay, long long at = 0, int level = 0,
        Timeline::Clip::ClipType type = Timeline::Clip::VideoClip)
    {
        auto* clip = new Timeline::Clip;
        clip->type = overlay ? Timeline::Clip::OverlayClip : type;
        clip->overlay = overlay ? new Overlay::Preset : nullptr;
        clip->unlimitedDuration = overlay;
        clip->sourceDuration = 2000;
        Timeline::ClipTiming timing;
        timing.track = track;
        timing.trackLevel = level;
        timing.timestamp = at;
        timing.duration = 2000;
        timing.sourceDuration = 2000;
        auto chain = changer.change(timeline());
        chain->clips[clip] = timing;
        clip->timeline = timeline();
        return clip;
    }
    void remove(Timeline::Clip const* clip)
    {
        auto chain = changer.change(timeline());
        chain->clips.erase(clip);
    }
    // Runs the request and closes the inspector it opens; the clips the inspector showed. The inspector runs
    // modally: what it inspects is read while it is open.
    std::set<Timeline::Clip const*> inspectedOnRequest(std::function<void()> const& request)
    {
        std::set<Timeline::Clip const*> inspected;
        ModalDriver driver({[&](QWidget* modal) {
            if (modal != inspector)
                return false;
            inspected = inspector->inspectedClips();
            inspector->reject();
            return true;
        }});
        request();
        EXPECT_TRUE(driver.done());
        EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join(", ").toStdString();
        return inspected;
    }
    void resetResults()
    {
        editWidget->edit(nullptr);
        // The toolset back on its overview.
        workspace->toolActions().value(ToolsetWidget::NoTool)->trigger();
    }

    Changer changer;
    PlayerEditWidget* editWidget = nullptr;
    WorkspaceWidget* workspace = nullptr;
    TransitionSettingsDialog* inspector = nullptr;
};

TEST_F(EditRouting, TheEditedSetDecidesTheToolPageAndWhatOpensInThePlayer)
{
    ASSERT_TRUE(timeline());
    Timeline::Clip const* video = add(TrackTypes::MainVideo, false);
    Timeline::Clip const* pip = add(TrackTypes::OverlayVideo, false);
    Timeline::Clip const* title = add(TrackTypes::Titles, true);
    Timeline::Clip const* secondTitle = add(TrackTypes::Titles, true, 0, 1);
    Timeline::Clip loose; // in no timeline
    struct Row
    {
        char const* name;
        std::set<Timeline::Clip const*> clips;
        ToolsetWidget::Tool tool;
        Timeline::Clip const* opened;
    };
    Row const rows[] = {
        {"one title alone", {title}, ToolsetWidget::NoTool, title},
        {"two titles", {title, secondTitle}, ToolsetWidget::NoTool, nullptr},
        {"one picture-in-picture clip", {pip}, ToolsetWidget::GeneralVideoTool, pip},
        {"a main-track clip", {video}, ToolsetWidget::GeneralVideoTool, nullptr},
        {"one of each group leaves the title open", {video, pip, title}, ToolsetWidget::GeneralVideoTool, title},
        {"a clip of no timeline", {&loose}, ToolsetWidget::NoTool, nullptr},
    };
    auto* contextMenu = window->findChild<EditorCollection::ContextMenuController*>();
    ASSERT_TRUE(contextMenu);
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        resetResults();
        changer.select(timeline(), row.clips);
        emit window->form()->editPanel->editRequested();
        EXPECT_EQ(workspace->currentTool(), row.tool);
        EXPECT_EQ(editWidget->requestedClip(), row.opened);
        if (row.clips.size() != 1)
            continue;
        // A clip added from a collection and opened at once takes the same way.
        resetResults();
        emit contextMenu->editRequested(*row.clips.begin());
        EXPECT_EQ(workspace->currentTool(), row.tool);
        EXPECT_EQ(editWidget->requestedClip(), row.opened);
    }

    // A clip edited on the timeline: sound opens the audio page only.
    Timeline::Clip const* sound = add(TrackTypes::Music, false, 0, 0, Timeline::Clip::AudioClip);
    resetResults();
    emit window->form()->timeline->clipEditRequested(sound);
    EXPECT_EQ(workspace->currentTool(), ToolsetWidget::GeneralAudioTool);
    EXPECT_EQ(editWidget->requestedClip(), nullptr);
    resetResults();
    emit window->form()->timeline->clipEditRequested(pip);
    EXPECT_EQ(workspace->currentTool(), ToolsetWidget::GeneralVideoTool);
    EXPECT_EQ(editWidget->requestedClip(), pip);
}

TEST_F(EditRouting, ARemovedTransitionIsNotInspectedAndTheSelectionIsEditedInstead)
{
    ASSERT_TRUE(timeline());
    Timeline::Clip const* transition = add(TrackTypes::MainVideo, false);
    // A title goes with the main clip under it: this one lies over the clip that stays.
    add(TrackTypes::MainVideo, false, 2000);
    Timeline::Clip const* title = add(TrackTypes::Titles, true, 2000);
    changer.select(timeline(), {title});

    std::set<Timeline::Clip const*> const inspected = inspectedOnRequest([&] {
        emit window->form()->timeline->transitionSelected(transition);
        emit window->form()->editPanel->editRequested();
    });
    EXPECT_EQ(inspected, std::set<Timeline::Clip const*> {transition});
    EXPECT_TRUE(inspector->inspectedClips().empty());
    EXPECT_EQ(editWidget->requestedClip(), nullptr);

    remove(transition);
    ASSERT_EQ(timeline()->clips.count(title), 1u);
    changer.select(timeline(), {title});
    emit window->form()->editPanel->editRequested();
    EXPECT_EQ(editWidget->requestedClip(), title);

    // A null selection forgets the transition too: no inspector comes up.
    Timeline::Clip const* other = add(TrackTypes::MainVideo, false, 4000);
    emit window->form()->timeline->transitionSelected(other);
    emit window->form()->timeline->transitionSelected(nullptr);
    workspace->toolActions().value(ToolsetWidget::NoTool)->trigger();
    changer.select(timeline(), {other});
    {
        ModalDriver driver({});
        emit window->form()->editPanel->editRequested();
        EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join(", ").toStdString();
    }
    EXPECT_EQ(workspace->currentTool(), ToolsetWidget::GeneralVideoTool);
}

// The window as the program makes it: shown before its first turn of the event loop, so that its dialogs are made
// once it painted.
class ShownEditRouting : public EditRouting
{
protected:
    ShownEditRouting()
    {
        window.reset();
        settle();
        window = std::make_unique<MainWindow>();
        Vorlix::App::Application::SetMainWindow(window.get());
        window->show();
        editWidget = window->form()->playerEditWidget;
        workspace = window->form()->workspaceWidget;
        inspector = nullptr;
    }
};

TEST_F(ShownEditRouting, TheInspectorAndTheExportDialogAnswerOnceTheWindowPainted)
{
    ASSERT_TRUE(spinUntil([&] { return window->exportDialog() != nullptr; }));
    inspector = window->findChild<TransitionSettingsDialog*>();
    ASSERT_TRUE(inspector);
    ASSERT_TRUE(timeline());
    Timeline::Clip const* transition = add(TrackTypes::MainVideo, false);
    std::set<Timeline::Clip const*> const inspected
        = inspectedOnRequest([&] { emit window->form()->timeline->transitionInspectorRequested(transition); });
    EXPECT_EQ(inspected, std::set<Timeline::Clip const*> {transition});
}

TEST_F(EditRouting, ADoubleClickInThePlayerOpensTheTopmostTitleUnderThePlayPosition)
{
    ASSERT_TRUE(timeline());
    Timeline::Clip const* low = add(TrackTypes::Titles, true, 0, 0);
    Timeline::Clip const* high = add(TrackTypes::Titles, true, 0, 2);
    // The main track has no gaps: its clips lie at 0, 2000 and 4000.
    add(TrackTypes::MainVideo, false, 0);
    Timeline::Clip const* onMain = add(TrackTypes::MainVideo, true, 5000);
    add(TrackTypes::MainVideo, false, 10000);
    ASSERT_TRUE(spinUntil([this] { return timeline()->composition && timeline()->composition->marker; }, 10000));
    (void)low;
    struct Row
    {
        char const* name;
        long long at;
        Timeline::Clip const* opened;
    };
    Row const rows[] = {
        {"the title track's topmost title", 1000, high},
        {"a title on the main track when the title track is empty there", 3000, onMain},
        {"a video clip is no title", 5000, nullptr},
    };
    PlayerView* player = window->form()->playerView;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        editWidget->edit(nullptr);
        changer.moveMarker(timeline()->composition->marker, row.at);
        ASSERT_EQ(window->timelineProvider()->markerPosition(), row.at);
        emit player->mouseDoubleClicked();
        EXPECT_EQ(editWidget->requestedClip(), row.opened);
        if (row.opened) {
            EXPECT_EQ(window->timelineProvider()->selectedItems(), std::set<Timeline::Clip const*> {row.opened});
        }
    }
}

TEST_F(EditRouting, ARestartedPlayerEditIsTwoUndoSteps)
{
    ASSERT_TRUE(timeline());
    emit editWidget->editStarted();
    Timeline::Clip const* first = add(TrackTypes::MainVideo, false);
    emit editWidget->editRestarted();
    Timeline::Clip const* second = add(TrackTypes::MainVideo, false, 4000);
    emit editWidget->editFinished();
    settle();
    ASSERT_EQ(timeline()->clips.size(), 2u);

    window->executeUndo();
    settle();
    EXPECT_EQ(timeline()->clips.count(first), 1u);
    EXPECT_EQ(timeline()->clips.count(second), 0u);
    window->executeUndo();
    settle();
    EXPECT_TRUE(timeline()->clips.empty());
}

// The editor engine of the program besides the window's controllers, and an overlay-track clip of a
// file with a picture.
class PlayerEditUndo : public WindowFixture
{
protected:
    PlayerEditUndo()
    {
        track->width = 640;
        track->height = 360;
        file->path = &path;
        file->isOpened = true;
        file->videoTracks.push_back(track);
        makeWindow();
    }
    ~PlayerEditUndo() override
    {
        // The panels' records go before the engine does.
        window.reset();
        settle();
    }

    // The mode of the overlay clip's side-by-side effect; -1 without one.
    int sideOf(Timeline::Clip const* clip) const
    {
        Timeline::Object const* timeline = window->timelineProvider()->timeline();
        if (!timeline->clips.count(clip))
            return -1;
        for (Effect::Object const* effect : clip->effects) {
            if (auto const* side = dynamic_cast<Effect::SideBySide const*>(effect))
                return side->mode;
        }
        return -1;
    }

    Types::String path {QStringLiteral("/media/overlay.mp4")};
    // The media controller takes the file of a clip the timeline holds and deletes it with its tracks.
    Media::File::Track::Video* track = new Media::File::Track::Video;
    Media::File* file = new Media::File;
    Editor::Controller editors;
    Changer changer;
};

TEST_F(PlayerEditUndo, OneEditOnThePlayerIsOneUndoStep)
{
    Timeline::Object const* timeline = window->timelineProvider()->timeline();
    ASSERT_TRUE(timeline);
    auto* clip = new Timeline::Clip;
    clip->type = Timeline::Clip::VideoClip;
    clip->file = file;
    clip->sourceDuration = 2000;
    auto* side = new Effect::SideBySide;
    side->mode = Effect::SideBySide::Left;
    clip->effects.push_back(side);
    {
        Timeline::ClipTiming timing;
        timing.track = TrackTypes::OverlayVideo;
        timing.duration = 2000;
        timing.sourceDuration = 2000;
        auto chain = changer.change(timeline);
        chain->clips[clip] = timing;
        clip->timeline = timeline;
    }
    settle();
    ASSERT_EQ(sideOf(clip), Effect::SideBySide::Left);

    // Opened as the timeline opens a clip: the frame above the player shows the panel.
    emit window->form()->timeline->clipEditRequested(clip);
    settle();
    auto* panel = window->findChild<PiPEditor*>();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->editor()->enabled);
    EXPECT_FALSE(window->form()->playerEditWidget->isHidden());
    auto const applied = [&] { return !editors.isApplyScheduled(panel->editor()); };
    for (char const* button : {"top", "bottom"}) {
        panel->findChild<QToolButton*>(button)->click();
        ASSERT_TRUE(spinUntil(applied));
        settle();
    }
    ASSERT_EQ(sideOf(clip), Effect::SideBySide::Bottom);
    panel->findChild<QToolButton*>("pushButtonApply")->click();
    settle();
    EXPECT_TRUE(window->form()->playerEditWidget->isHidden());

    window->executeUndo();
    settle();
    EXPECT_EQ(sideOf(clip), Effect::SideBySide::Left);
}

} // namespace
