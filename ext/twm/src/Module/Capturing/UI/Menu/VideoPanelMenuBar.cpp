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
    const auto add = [this](QMenu* menu, const char* id, bool checkable = false) {
        if (QAction* action = GetActionById(id)) {
            // The descriptors know nothing of check marks; only this menu shows these actions as toggles.
            if (checkable)
                action->setCheckable(true);
            menu->addAction(action);
        }
    };

    QMenu* capture = CreateMenu([] { return QCoreApplication::translate("ConfiguringMenu", "Capture"); });
    add(capture, Action::ACTION_SELECT_CAPTURE_AREA);
    capture->addSeparator();

    QMenu* keystrokes = CreateSubMenu([] { return QCoreApplication::translate("ConfiguringMenu", "Record Keystrokes"); });
    add(keystrokes, Action::ACTION_RECORD_HOTKEYS, true);
    add(keystrokes, Action::ACTION_RECORD_KEYSTROKES, true);
    capture->addMenu(keystrokes);

    QMenu* cursor = CreateSubMenu([] { return QCoreApplication::translate("ConfiguringMenu", "Record Cursor"); });
    add(cursor, Action::ACTION_SHOW_CURSOR, true);
    add(cursor, Action::ACTION_HIGHLIGHT_CURSOR, true);
    add(cursor, Action::ACTION_HIGHLIGHT_CLICKS, true);
    add(cursor, Action::ACTION_USE_MOUSE_CLICK_SOUND, true);
    cursor->addSeparator();
    add(cursor, Action::ACTION_EFFECTS_PREFERENCES);
    capture->addMenu(cursor);

    capture->addSeparator();
    add(capture, Vorlix::TW::UI::Action::ACTION_START_RECORD);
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
