#pragma once

#include <UI/Menu/AbstractDockMenu.h>

namespace Vorlix::TW::Module::Capturing::UI {

// The dock entry's menu while the configuring panel is up: start a recording.
class VideoPanelDockMenu : public Vorlix::TW::UI::AbstractDockMenu
{
public:
    explicit VideoPanelDockMenu(const std::shared_ptr<Vorlix::TW::UI::ActionsController::ActionsController>& actionsController);
    ~VideoPanelDockMenu() override;
};

} // namespace Vorlix::TW::Module::Capturing::UI
