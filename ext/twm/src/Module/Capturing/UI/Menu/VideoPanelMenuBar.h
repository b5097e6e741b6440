#pragma once

#include <UI/Menu/CommonMenuBar.h>

namespace Vorlix::TW::Module::Capturing::UI {

// The program menu followed by the "Capture" menu of the configuring panel.
class VideoPanelMenuBar : public Vorlix::TW::UI::CommonMenuBar
{
    Q_OBJECT
public:
    VideoPanelMenuBar(const std::shared_ptr<Vorlix::TW::UI::ActionsController::ActionsController>& actionsController,
        const std::shared_ptr<Vorlix::Tarnwell::ProductSettings>& productSettings,
        const std::shared_ptr<Vorlix::App::ILookAndFeelManager>& lookAndFeel);
    ~VideoPanelMenuBar() override;

private:
    void AddCaptureMenu();
};

} // namespace Vorlix::TW::Module::Capturing::UI
