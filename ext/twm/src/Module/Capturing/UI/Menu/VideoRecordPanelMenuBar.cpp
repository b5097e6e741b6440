#include "Module/Capturing/UI/Menu/VideoRecordPanelMenuBar.h"

#include "Module/Capturing/UI/Menu/CaptureModuleActions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace Vorlix::TW::Module::Capturing::UI {

VideoRecordPanelMenuBar::VideoRecordPanelMenuBar(
    const std::shared_ptr<Vorlix::TW::UI::ActionsController::ActionsController>& actionsController,
    const std::shared_ptr<Vorlix::Tarnwell::ProductSettings>& productSettings,
    const std::shared_ptr<Vorlix::App::ILookAndFeelManager>& lookAndFeel)
    : CommonMenuBar(actionsController, productSettings, lookAndFeel)
{
    AddCaptureMenu();
}

VideoRecordPanelMenuBar::~VideoRecordPanelMenuBar() = default;

void VideoRecordPanelMenuBar::AddCaptureMenu()
{
    QMenu* capture = CreateMenu([] { return QCoreApplication::translate("CapturingMenu", "Capture"); });
    AddAction(capture, Action::ACTION_SELECT_CAPTURE_AREA);
    capture->addSeparator();
    AddAction(capture, Action::ACTION_STOP_RECORD);
    AddAction(capture, Action::ACTION_SAVE_SCREENSHOT);
    capture->addSeparator();
    AddAction(capture, Action::ACTION_SCHEDULER_PREFERENCES);
    capture->addSeparator();
    AddAction(capture, Action::ACTION_OPEN_CAPTURED_FILE);
    AddAction(capture, Action::ACTION_OPEN_LIBRARY_FILES);

    // Second, right after the program menu.
    InsertMenu(1, capture);
}

} // namespace Vorlix::TW::Module::Capturing::UI
