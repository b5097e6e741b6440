#pragma once

#include "Module/Common/Predeclare.h"
#include "Module/Common/SettingDialogPage.h"

#include <QDialog>

#include <array>
#include <memory>

namespace Vorlix::Tarnwell::UI {

class ISettingsTab;

// The modal preferences dialog: a frame of pages that report edits to the settings watcher. It never stores a
// setting; whoever runs it saves or drops the pending changes by its result. Hotkeys are off while it shows.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int PageCount = 8;

    // Any null service throws std::logic_error.
    SettingsDialog(std::shared_ptr<GlobalHotkeyManager> const& hotkeyManager,
        std::shared_ptr<IUserSettingsController> const& userSettingsController,
        std::shared_ptr<ICaptureSettingsController> const& captureSettingsController,
        std::shared_ptr<App::ICustomizationManager> const& customizationManager,
        std::shared_ptr<App::ISettingsManager> const& settingsManager,
        std::shared_ptr<App::ILinksGenerator> const& linksGenerator,
        std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeelManager,
        std::shared_ptr<DeviceMonitor> const& deviceMonitor,
        std::shared_ptr<SchedulerSettings> const& schedulerSettings,
        std::shared_ptr<ISettingsWatcher> const& settingsWatcher, std::shared_ptr<SocialSettings> const& socialSettings,
        QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // Which pages the form creates: the dialog's own form leaves the timer options and sharing slots empty.
    enum class Form { Standard, WithTimerAndSharing };
    // The same dialog over the form given.
    SettingsDialog(Form form, std::shared_ptr<GlobalHotkeyManager> const& hotkeyManager,
        std::shared_ptr<IUserSettingsController> const& userSettingsController,
        std::shared_ptr<ICaptureSettingsController> const& captureSettingsController,
        std::shared_ptr<App::ICustomizationManager> const& customizationManager,
        std::shared_ptr<App::ISettingsManager> const& settingsManager,
        std::shared_ptr<App::ILinksGenerator> const& linksGenerator,
        std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeelManager,
        std::shared_ptr<DeviceMonitor> const& deviceMonitor,
        std::shared_ptr<SchedulerSettings> const& schedulerSettings,
        std::shared_ptr<ISettingsWatcher> const& settingsWatcher, std::shared_ptr<SocialSettings> const& socialSettings,
        QWidget* parent = nullptr);

    // Pages without a tab and values outside the pages leave the current tab.
    void SetSelectedPage(SettingDialogPage page);
    void UpdateTitle();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Puts tab in the place of the page's tab; for tests of the frame around the pages.
    void ReplaceTab(SettingDialogPage page, QWidget* tab);

private:
    void OnAccept();

    struct UI;
    std::unique_ptr<UI> m_ui;
    std::shared_ptr<App::ICustomizationManager> m_customizationManager;
    std::shared_ptr<GlobalHotkeyManager> m_hotkeyManager;
    std::array<ISettingsTab*, PageCount> m_tabs {};
};

} // namespace Vorlix::Tarnwell::UI
