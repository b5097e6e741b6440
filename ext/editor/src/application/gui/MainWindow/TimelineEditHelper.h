#pragma once

#include "gui/MainWindow.h"

#include <QObject>

#include <set>

class DragAndDropHandler;
class EditPanel;
class PlayerControlPanel;
class PlayerEditWidget;
class PlayerView;
class SceneHelper;
class TimelineWidget;
class WorkspaceWidget;

namespace Action {
class ControlAvailabilityController;
}
namespace EditorCollection {
class ContextMenuController;
}
namespace Timeline {
class Clip;
}

// Routes the editing requests of the timeline, the edit panel, the player and the collections to
// the tool pages, the player's editing panels and the project's transactions.
class MainWindow::TimelineEditHelper : public QObject
{
    Q_OBJECT
public:
    TimelineEditHelper(MainWindow* window, MainWindow::TimelineProvider* provider, TimelineWidget* timeline,
        EditPanel* editPanel, PlayerEditWidget* playerEditWidget, WorkspaceWidget* workspace,
        PlayerControlPanel* controlPanel, Action::ControlAvailabilityController* availability, SceneHelper* sceneHelper,
        DragAndDropHandler* dragAndDrop, EditorCollection::ContextMenuController* contextMenu, PlayerView* playerView);
    ~TimelineEditHelper() override;

private:
    void editSelection();
    void editClip(Timeline::Clip const* clip);
    void editClips(std::set<Timeline::Clip const*> const& clips);
    void editOverlayAtMarker();
    void openInPlayer(Timeline::Clip const* clip);
    // Opens the window's transition inspector, which a shown window makes after its first paint.
    void inspectTransition(Timeline::Clip const* clip);

    MainWindow* m_window;
    MainWindow::TimelineProvider* m_provider;
    PlayerEditWidget* m_playerEditWidget;
    WorkspaceWidget* m_workspace;
    PlayerControlPanel* m_controlPanel;
    // May have left the timeline since it was selected.
    Timeline::Clip const* m_lastTransition = nullptr;
};
