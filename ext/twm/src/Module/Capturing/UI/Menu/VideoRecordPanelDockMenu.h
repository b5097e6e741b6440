#pragma once

#include <UI/Menu/AbstractDockMenu.h>

#include <QObject>

class QAction;

namespace Vorlix::TW::Module::Capturing::UI {

// The dock entry's menu while recording: stop, then whichever of pause and resume is visible.
class VideoRecordPanelDockMenu : public Vorlix::TW::UI::AbstractDockMenu, public QObject
{
public:
    explicit VideoRecordPanelDockMenu(
        const std::shared_ptr<Vorlix::TW::UI::ActionsController::ActionsController>& actionsController);
    ~VideoRecordPanelDockMenu() override;

private:
    void Follow(QAction* action);
};

} // namespace Vorlix::TW::Module::Capturing::UI
