#pragma once

namespace Vorlix::Tarnwell::UI {

// The pages of the capture program's settings dialog.
enum SettingDialogPage {
    None = -1,
    General = 0,
    Files = 1,
    KeyboardShortcuts = 2,
    Video = 3,
    WebCamera = 4,
    Effects = 5,
    TimerOptions = 6,
    Sharing = 7,
};

} // namespace Vorlix::Tarnwell::UI
