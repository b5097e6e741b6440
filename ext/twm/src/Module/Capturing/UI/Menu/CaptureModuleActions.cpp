#include "Module/Capturing/UI/Menu/CaptureModuleActions.h"

#include <QCoreApplication>

namespace Vorlix::TW::Module::Capturing::UI::Action {

namespace {

// The text is looked up when asked for, so a language change shows at the next request.
std::function<QString()> Text(const char* source)
{
    return [source] { return QCoreApplication::translate("CapturingModuleMenu", source); };
}

} // namespace

QVector<Vorlix::TW::UI::Action::ActionContext> GetCaptureModuleActionParameters()
{
    using Vorlix::TW::UI::Action::ActionContext;
    return {
        ActionContext(ACTION_STOP_RECORD, Text(QT_TRANSLATE_NOOP("CapturingModuleMenu", "Stop Recording"))),
        ActionContext(ACTION_PAUSE_RECORD, Text(QT_TRANSLATE_NOOP("CapturingModuleMenu", "Pause"))),
        ActionContext(ACTION_RESUME_RECORD, Text(QT_TRANSLATE_NOOP("CapturingModuleMenu", "Resume"))),
        // Qt maps Ctrl to Command on macOS.
        ActionContext(ACTION_OPEN_CAPTURED_FILE,
            Text(QT_TRANSLATE_NOOP("CapturingModuleMenu", "Open Captured File...")), QKeySequence(Qt::CTRL + Qt::Key_O)),
        ActionContext(ACTION_OPEN_LIBRARY_FILES, Text(QT_TRANSLATE_NOOP("CapturingModuleMenu", "Open Library Files"))),
        ActionContext(ACTION_SELECT_CAPTURE_AREA, Text(QT_TRANSLATE_NOOP("CapturingModuleMenu", "Select Capture Area"))),
        ActionContext(ACTION_SAVE_SCREENSHOT, Text(QT_TRANSLATE_NOOP("CapturingModuleMenu", "Save a Screenshot..."))),
        ActionContext(ACTION_SCHEDULER_PREFERENCES,
            Text(QT_TRANSLATE_NOOP("CapturingModuleMenu", "Scheduler Preferences..."))),
        ActionContext(ACTION_RECORD_HOTKEYS, Text(QT_TRANSLATE_NOOP("CapturingModuleMenu", "Hotkeys only"))),
        ActionContext(ACTION_RECORD_KEYSTROKES, Text(QT_TRANSLATE_NOOP("CapturingModuleMenu", "All keystrokes"))),
        ActionContext(ACTION_SHOW_CURSOR, Text(QT_TRANSLATE_NOOP("CapturingModuleMenu", "Show Cursor"))),
        ActionContext(ACTION_HIGHLIGHT_CLICKS, Text(QT_TRANSLATE_NOOP("CapturingModuleMenu", "Highlight Clicks"))),
        ActionContext(
            ACTION_USE_MOUSE_CLICK_SOUND, Text(QT_TRANSLATE_NOOP("CapturingModuleMenu", "Use Mouse Click Sound"))),
        ActionContext(
            ACTION_EFFECTS_PREFERENCES, Text(QT_TRANSLATE_NOOP("CapturingModuleMenu", "Effects Preferences..."))),
        ActionContext(ACTION_HIGHLIGHT_CURSOR, Text(QT_TRANSLATE_NOOP("CapturingModuleMenu", "Highlight Cursor"))),
    };
}

} // namespace Vorlix::TW::Module::Capturing::UI::Action
