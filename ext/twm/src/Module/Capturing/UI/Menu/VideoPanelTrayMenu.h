#pragma once

#include <UI/Menu/AbstractTrayMenu.h>

namespace Vorlix::TW::Module::Capturing::UI {

// The tray icon's menu while the configuring panel is up.
class VideoPanelTrayMenu : public Vorlix::TW::UI::AbstractTrayMenu
{
    Q_OBJECT
public:
    explicit VideoPanelTrayMenu(const std::shared_ptr<Vorlix::TW::UI::ActionsController::ActionsController>& actionsController);
    ~VideoPanelTrayMenu() override;

private:
    void AddActions();
};

} // namespace Vorlix::TW::Module::Capturing::UI
