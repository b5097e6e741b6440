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
    const auto add = [this](QMenu* menu, const char* id) {
        if (QAction* action = GetActionById(id))
            menu->addAction(action);
    };

    QMenu* capture = CreateMenu([] { return QCoreApplication::translate("CapturingMenu", "Capture"); });
    add(capture, Action::ACTION_SELECT_CAPTURE_AREA);
    capture->addSeparator();
    add(capture, Action::ACTION_STOP_RECORD);
    add(capture, Action::ACTION_SAVE_SCREENSHOT);
    capture->addSeparator();
    add(capture, Action::ACTION_SCHEDULER_PREFERENCES);
    capture->addSeparator();
    add(capture, Action::ACTION_OPEN_CAPTURED_FILE);
    add(capture, Action::ACTION_OPEN_LIBRARY_FILES);

    // Second, right after the program menu.
    InsertMenu(1, capture);
}

} // namespace Vorlix::TW::Module::Capturing::UI
