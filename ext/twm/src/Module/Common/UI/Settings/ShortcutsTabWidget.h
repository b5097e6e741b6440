#pragma once

#include "Module/Common/Predeclare.h"
#include "Module/Common/UI/Settings/ISettingsTab.h"

#include <QWidget>

#include <memory>

namespace Vorlix::Tarnwell::UI {

// The program's three desktop-wide hotkeys and a key field per capture preset. Keys that clash are marked; a clash
// with the program's own hotkeys keeps the dialog from being accepted. Edits go to the settings watcher.
class ShortcutsTabWidget : public QWidget, public ISettingsTab
{
    Q_OBJECT
public:
    explicit ShortcutsTabWidget(QWidget* parent = nullptr);
    ~ShortcutsTabWidget() override;

    // Both throw std::logic_error for a null pointer.
    void SetHotkeyManager(std::shared_ptr<GlobalHotkeyManager> const& manager);
    void SetHokeySettings(std::shared_ptr<HotkeySettings> const& settings);
    // Without a watcher edits are not reported.
    void SetSettingsWatcher(std::shared_ptr<ISettingsWatcher> const& watcher);

    // Refuses while a key clashes with the program's own; asks whether to go on with a system shortcut's clash.
    bool ValidateSettings() override;
    // Loads the three hotkeys and checks them again, so that no mark outlives the clash behind it.
    void RestoreSettings() override;

    void CheckHotkeysCollision();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Reset();
    void ShowValidity(const class QKeySequence& sequence);

    struct UI;
    std::unique_ptr<UI> m_ui;
    std::shared_ptr<GlobalHotkeyManager> m_hotkeyManager;
    std::shared_ptr<HotkeySettings> m_hotkeys;
    std::shared_ptr<ISettingsWatcher> m_watcher;
    bool m_systemCollision = false;
    bool m_appCollision = false;
};

} // namespace Vorlix::Tarnwell::UI
