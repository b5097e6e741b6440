#pragma once

#include <UI/Menu/AbstractTrayMenu.h>

namespace Vorlix::TW::Module::Capturing::UI {

// The tray icon's menu while the recording panel is up.
class VideoRecordPanelTrayMenu : public Vorlix::TW::UI::AbstractTrayMenu
{
    Q_OBJECT
public:
    explicit VideoRecordPanelTrayMenu(const std::shared_ptr<Vorlix::TW::UI::ActionsController::ActionsController>& actionsController);
    ~VideoRecordPanelTrayMenu() override;

private:
    void AddActions();
};

} // namespace Vorlix::TW::Module::Capturing::UI
