#include "gui/MainWindow/TimelineEditHelper.h"

MainWindow::TimelineEditHelper::TimelineEditHelper(MainWindow* window, MainWindow::TimelineProvider*,
    TimelineWidget*, EditPanel*, PlayerEditWidget*, WorkspaceWidget*, PlayerControlPanel*,
    Action::ControlAvailabilityController*, TransitionSettingsDialog*, SceneHelper*, DragAndDropHandler*,
    EditorCollection::ContextMenuController*, PlayerView*)
    : QObject(window)
{ }

MainWindow::TimelineEditHelper::~TimelineEditHelper() = default;
