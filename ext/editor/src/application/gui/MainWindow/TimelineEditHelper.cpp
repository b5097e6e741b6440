#include "gui/MainWindow/TimelineEditHelper.h"

#include "gui/MainWindow/TimelineProvider.h"
#include "gui/TransitionSettingsDialog.h"
#include "util/Actions/ControlAvailabilityController.h"

#include "Collection/ContextMenuController.h"
#include "SceneHelper.h"
#include "Player/PlayerControlPanel.h"
#include "Player/PlayerEditWidget.h"
#include "Player/PlayerView.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/TimelineWidget.h"
#include "Tools/EditPanel.h"
#include "Workspace/WorkspaceWidget.h"
#include "DragAndDropHandler.h"

#include <QPixmap>

#include <vector>

namespace {

TrackTypes::TrackType trackOf(Timeline::Clip const* clip)
{
    auto const it = clip->timeline->clips.find(clip);
    return it == clip->timeline->clips.end() ? TrackTypes::NoTrack : it->second.track;
}

} // namespace

MainWindow::TimelineEditHelper::TimelineEditHelper(MainWindow* window, MainWindow::TimelineProvider* provider,
    TimelineWidget* timeline, EditPanel* editPanel, PlayerEditWidget* playerEditWidget, WorkspaceWidget* workspace,
    PlayerControlPanel* controlPanel, Action::ControlAvailabilityController* availability, SceneHelper* sceneHelper,
    DragAndDropHandler* dragAndDrop, EditorCollection::ContextMenuController* contextMenu, PlayerView* playerView)
    : QObject(window)
    , m_window(window)
    , m_provider(provider)
    , m_playerEditWidget(playerEditWidget)
    , m_workspace(workspace)
    , m_controlPanel(controlPanel)
{
    connect(timeline, &TimelineWidget::transitionSelected, this,
        [availability](Timeline::Clip const* clip) { availability->setTransitonSelected(clip != nullptr); });
    connect(timeline, &TimelineWidget::transitionSelected, this,
        [this](Timeline::Clip const* clip) { m_lastTransition = clip; });
    connect(timeline, &TimelineWidget::transitionInspectorRequested, this, &TimelineEditHelper::inspectTransition);
    connect(timeline, &TimelineWidget::editStarted, sceneHelper,
        [sceneHelper] { sceneHelper->setSceneBackground(QPixmap()); });
    connect(timeline, &TimelineWidget::editStarted, this, [availability] {
        availability->setEditingEnabled(false);
        availability->setProjectActionsEnabled(false);
    });
    connect(timeline, &TimelineWidget::editFinished, this, [availability] {
        availability->setEditingEnabled(true);
        availability->setProjectActionsEnabled(true);
    });
    connect(playerEditWidget, &PlayerEditWidget::editStarted, provider, &TimelineProvider::startTransaction);
    connect(playerEditWidget, &PlayerEditWidget::editRestarted, provider, [provider] {
        // Each edit of the player is an undo step of its own.
        provider->commitTransaction();
        provider->startTransaction();
    });
    connect(playerEditWidget, &PlayerEditWidget::editFinished, provider, &TimelineProvider::commitTransaction);
    connect(playerEditWidget, &PlayerEditWidget::editFinished, timeline, &TimelineWidget::focusRequested);
    connect(playerEditWidget, &PlayerEditWidget::undoRequested, window, &MainWindow::executeUndo);
    connect(workspace, &WorkspaceWidget::currentPageChanged, editPanel, &EditPanel::clearHighlight);
    connect(workspace, &WorkspaceWidget::transitionsPageOpened, editPanel, &EditPanel::highlightSlideshowButton);
    connect(editPanel, &EditPanel::colorCorrectionRequested, workspace,
        [workspace] { workspace->gotoTool(ToolsetWidget::ColorTool); });
    connect(editPanel, &EditPanel::cropRequested, workspace,
        [workspace] { workspace->gotoTool(ToolsetWidget::CropRotateTool); });
    connect(editPanel, &EditPanel::undoRequested, window, &MainWindow::executeUndo);
    connect(editPanel, &EditPanel::redoRequested, window, &MainWindow::executeRedo);
    connect(editPanel, &EditPanel::audioEditRequested, workspace,
        [workspace] { workspace->gotoTool(ToolsetWidget::GeneralAudioTool); });
    connect(editPanel, &EditPanel::editRequested, this, &TimelineEditHelper::editSelection);
    connect(timeline, &TimelineWidget::clipEditRequested, this, &TimelineEditHelper::editClip);
    // The player shows the project before the clip opens in it.
    connect(dragAndDrop, &DragAndDropHandler::editRequested, window, &MainWindow::showProjectComposition);
    connect(dragAndDrop, &DragAndDropHandler::editRequested, this,
        [this](Timeline::Clip const* clip) { editClips({clip}); });
    connect(contextMenu, &EditorCollection::ContextMenuController::editRequested, window,
        &MainWindow::showProjectComposition);
    connect(contextMenu, &EditorCollection::ContextMenuController::editRequested, this,
        [this](Timeline::Clip const* clip) { editClips({clip}); });
    connect(contextMenu, &EditorCollection::ContextMenuController::itemAdded, timeline, &TimelineWidget::requestFocus);
    connect(playerView, &PlayerView::mouseDoubleClicked, this, &TimelineEditHelper::editOverlayAtMarker);
}

MainWindow::TimelineEditHelper::~TimelineEditHelper() = default;

void MainWindow::TimelineEditHelper::inspectTransition(Timeline::Clip const* clip)
{
    if (m_window->m_dialogsAfterPaint)
        m_window->makeDialogs();
    if (m_window->m_transitionSettings)
        m_window->m_transitionSettings->showTransitionInspector(clip);
}

void MainWindow::TimelineEditHelper::editSelection()
{
    Timeline::Object const* timeline = m_provider->timeline();
    if (m_lastTransition && timeline && timeline->clips.count(m_lastTransition)) {
        inspectTransition(m_lastTransition);
        return;
    }
    editClips(m_provider->selectedItems());
}

void MainWindow::TimelineEditHelper::editClip(Timeline::Clip const* clip)
{
    if (!clip)
        return;
    if (clip->type == Timeline::Clip::AudioClip) {
        m_workspace->gotoTool(ToolsetWidget::GeneralAudioTool);
        return;
    }
    editClips({clip});
}

void MainWindow::TimelineEditHelper::editClips(std::set<Timeline::Clip const*> const& clips)
{
    std::vector<Timeline::Clip const*> overlays, pips, others;
    for (Timeline::Clip const* clip : clips) {
        if (!clip || !clip->timeline)
            continue;
        if (clip->overlay)
            overlays.push_back(clip);
        else if (trackOf(clip) == TrackTypes::OverlayVideo)
            pips.push_back(clip);
        else
            others.push_back(clip);
    }
    if (!others.empty() || !pips.empty())
        m_workspace->gotoTool(ToolsetWidget::GeneralVideoTool);
    if (pips.size() == 1)
        openInPlayer(pips.front());
    if (overlays.size() == 1)
        openInPlayer(overlays.front());
}

void MainWindow::TimelineEditHelper::editOverlayAtMarker()
{
    Timeline::Object const* timeline = m_provider->timeline();
    if (!timeline)
        return;
    long long const position = m_provider->markerPosition();
    std::set<Timeline::Clip const*> candidates = timeline->clipsAt(TrackTypes::Titles, position);
    if (candidates.empty())
        candidates = timeline->clipsAt(TrackTypes::MainVideo, position);

    // Sets of pointers have no stable order of their own: the timeline's order decides ties.
    Timeline::Clip const* chosen = nullptr;
    int level = 0;
    for (auto const& [clip, timing] : timeline->clips) {
        if (!candidates.count(clip) || clip->type != Timeline::Clip::OverlayClip)
            continue;
        if (!chosen || timing.trackLevel > level) {
            chosen = clip;
            level = timing.trackLevel;
        }
    }
    if (!chosen)
        return;
    m_provider->selectItem(chosen);
    openInPlayer(chosen);
}

void MainWindow::TimelineEditHelper::openInPlayer(Timeline::Clip const* clip)
{
    Playback::Object const* playback = m_controlPanel->playback();
    if (playback && playback->state == Playback::Object::Playing)
        m_controlPanel->stop();
    m_playerEditWidget->edit(clip);
}
