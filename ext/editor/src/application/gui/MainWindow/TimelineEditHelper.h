#pragma once

#include "gui/MainWindow.h"

#include <QObject>

class DragAndDropHandler;
class EditPanel;
class PlayerControlPanel;
class PlayerEditWidget;
class PlayerView;
class SceneHelper;
class TimelineWidget;
class TransitionSettingsDialog;
class WorkspaceWidget;

namespace Action {
class ControlAvailabilityController;
}
namespace EditorCollection {
class ContextMenuController;
}

// Routes the editing requests of the timeline, the edit panel, the player and the collections to
// the tool pages and the player's editing panels. Not built yet: it makes no connection.
class MainWindow::TimelineEditHelper : public QObject
{
    Q_OBJECT
public:
    TimelineEditHelper(MainWindow* window, MainWindow::TimelineProvider* provider, TimelineWidget* timeline,
        EditPanel* editPanel, PlayerEditWidget* playerEditWidget, WorkspaceWidget* workspace,
        PlayerControlPanel* controlPanel, Action::ControlAvailabilityController* availability,
        TransitionSettingsDialog* transitionSettings, SceneHelper* sceneHelper, DragAndDropHandler* dragAndDrop,
        EditorCollection::ContextMenuController* contextMenu, PlayerView* playerView);
    ~TimelineEditHelper() override;
};
