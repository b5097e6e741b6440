#pragma once

#include "Module/Common/Predeclare.h"
#include "Module/Common/UI/Settings/ISettingsTab.h"

#include <libTWUtilCommon/VFrame.h>

#include <memory>

namespace Vorlix::Tarnwell::UI {

// Language, countdown, control panel, stream files, notifications, start-up, OpenGL, logs, updates and usage
// statistics. Every edit goes to the settings watcher; nothing is stored here.
class GeneralTabWidget : public VFrame, public ISettingsTab
{
    Q_OBJECT
public:
    explicit GeneralTabWidget(QWidget* parent = nullptr);
    ~GeneralTabWidget() override;

    // The four setters throw std::logic_error for a null pointer; the language list is filled from the manager.
    void SetProductSettings(std::shared_ptr<ProductSettings> const& settings);
    void SetLookAndFeelManager(std::shared_ptr<App::ILookAndFeelManager> const& manager);
    void SetUISettings(std::shared_ptr<IUiSettings> const& settings);
    void SetCaptureGeneralSettings(std::shared_ptr<CaptureGeneralSettings> const& settings);
    // Without a watcher edits are not reported.
    void SetSettingsWatcher(std::shared_ptr<ISettingsWatcher> const& watcher);

    bool ValidateSettings() override { return true; }
    // The language list is left as it is.
    void RestoreSettings() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Connect();

    struct UI;
    std::unique_ptr<UI> m_ui;
    std::shared_ptr<App::ILookAndFeelManager> m_lookAndFeel;
    std::shared_ptr<ProductSettings> m_product;
    std::shared_ptr<IUiSettings> m_uiSettings;
    std::shared_ptr<CaptureGeneralSettings> m_general;
    std::shared_ptr<ISettingsWatcher> m_watcher;
};

} // namespace Vorlix::Tarnwell::UI
