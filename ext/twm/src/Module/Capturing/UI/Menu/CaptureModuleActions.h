#pragma once

#include <UI/ActionsController/ActionContext.h>

#include <QVector>

namespace Vorlix::TW::Module::Capturing::UI::Action {

// Ids of the capturing module's own actions.
inline constexpr char ACTION_STOP_RECORD[] = "ActionStopRecord";
inline constexpr char ACTION_PAUSE_RECORD[] = "ActionPauseRecord";
inline constexpr char ACTION_RESUME_RECORD[] = "ActionResumeRecord";
inline constexpr char ACTION_OPEN_CAPTURED_FILE[] = "ActionOpenCapturedFile";
inline constexpr char ACTION_OPEN_LIBRARY_FILES[] = "ActionOpenLibraryFiles";
inline constexpr char ACTION_SELECT_CAPTURE_AREA[] = "ActionSelectCaptureArea";
inline constexpr char ACTION_SAVE_SCREENSHOT[] = "ActionSaveScreenshot";
inline constexpr char ACTION_SCHEDULER_PREFERENCES[] = "ActionSchedulerPreferences";
// The "Rekord" spelling is what settings and other code know these by.
inline constexpr char ACTION_RECORD_HOTKEYS[] = "ActionRekordHotkeys";
inline constexpr char ACTION_RECORD_KEYSTROKES[] = "ActionRekordKeystrokes";
inline constexpr char ACTION_SHOW_CURSOR[] = "ActionShowCursor";
inline constexpr char ACTION_HIGHLIGHT_CLICKS[] = "ActionHighlightClicks";
inline constexpr char ACTION_USE_MOUSE_CLICK_SOUND[] = "ActionUseMouseClickSound";
inline constexpr char ACTION_EFFECTS_PREFERENCES[] = "ActionEffectsPreferences";
inline constexpr char ACTION_HIGHLIGHT_CURSOR[] = "ActionHighlightCursor";

// A new list of the module's action descriptors on every call. Only opening a captured file has a fixed
// shortcut; the recording ones follow the global hotkeys and are set by the module.
QVector<Vorlix::TW::UI::Action::ActionContext> GetCaptureModuleActionParameters();

} // namespace Vorlix::TW::Module::Capturing::UI::Action
