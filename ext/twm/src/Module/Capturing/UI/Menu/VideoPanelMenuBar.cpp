#include "Module/Capturing/UI/Menu/VideoPanelMenuBar.h"

#include "Module/Capturing/UI/Menu/CaptureModuleActions.h"

#include <UI/Menu/CommonActions.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace Vorlix::TW::Module::Capturing::UI {

VideoPanelMenuBar::VideoPanelMenuBar(
    const std::shared_ptr<Vorlix::TW::UI::ActionsController::ActionsController>& actionsController,
    const std::shared_ptr<Vorlix::Tarnwell::ProductSettings>& productSettings,
    const std::shared_ptr<Vorlix::App::ILookAndFeelManager>& lookAndFeel)
    : CommonMenuBar(actionsController, productSettings, lookAndFeel)
{
    AddCaptureMenu();
}

VideoPanelMenuBar::~VideoPanelMenuBar() = default;

void VideoPanelMenuBar::AddCaptureMenu()
{
    const auto toggle = [this](QMenu* menu, const char* id) {
        // The descriptors know nothing of check marks; only this menu shows these actions as toggles.
        if (QAction* action = AddAction(menu, id))
            action->setCheckable(true);
    };

    QMenu* capture = CreateMenu([] { return QCoreApplication::translate("ConfiguringMenu", "Capture"); });
    AddAction(capture, Action::ACTION_SELECT_CAPTURE_AREA);
    capture->addSeparator();

    QMenu* keystrokes = CreateSubMenu([] { return QCoreApplication::translate("ConfiguringMenu", "Record Keystrokes"); });
    toggle(keystrokes, Action::ACTION_RECORD_HOTKEYS);
    toggle(keystrokes, Action::ACTION_RECORD_KEYSTROKES);
    capture->addMenu(keystrokes);

    QMenu* cursor = CreateSubMenu([] { return QCoreApplication::translate("ConfiguringMenu", "Record Cursor"); });
    toggle(cursor, Action::ACTION_SHOW_CURSOR);
    toggle(cursor, Action::ACTION_HIGHLIGHT_CURSOR);
    toggle(cursor, Action::ACTION_HIGHLIGHT_CLICKS);
    toggle(cursor, Action::ACTION_USE_MOUSE_CLICK_SOUND);
    cursor->addSeparator();
    AddAction(cursor, Action::ACTION_EFFECTS_PREFERENCES);
    capture->addMenu(cursor);

    capture->addSeparator();
    AddAction(capture, Vorlix::TW::UI::Action::ACTION_START_RECORD);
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
