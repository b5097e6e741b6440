#pragma once

namespace Vorlix::Tarnwell::UI {

// A page of the settings dialog. Pages report edits to the settings watcher and never store them.
class ISettingsTab
{
public:
    virtual ~ISettingsTab() = default;
    // False keeps the dialog open; the page tells the user why.
    virtual bool ValidateSettings() = 0;
    // Reloads every control from the stored settings, dropping the page's unsaved edits.
    virtual void RestoreSettings() = 0;
};

} // namespace Vorlix::Tarnwell::UI
