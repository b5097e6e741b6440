#pragma once

#include <corebase/PropagateConstPtr.h>

#include <memory>

namespace Vorlix {
class BoolLock;
}
namespace Vorlix::TW::PresetAction {
class IPreset;
}
namespace Vorlix::TW::UI::ActionsController {
class ActionsController;
}

namespace Vorlix::TW::Module::Capturing {

struct Context;
class IHandler;
class Preset;

namespace UI {
class Controller;
}

// The module's state before a recording: the configuring panel beside the area, the area's selection, the
// cursor and keystroke options, screenshots, and the start of a recording through the start preset.
// GUI thread only.
class Configuring
{
public:
    // The context is not owned and outlives the state; a null actions controller throws std::logic_error.
    Configuring(Context const* context, std::shared_ptr<TW::UI::ActionsController::ActionsController> const& actions,
        BoolLock& captureLock);
    ~Configuring();

    Configuring(const Configuring&) = delete;
    Configuring& operator=(const Configuring&) = delete;

    void SetUIController(UI::Controller* controller);
    // Links the panel, menus, action routes and hotkeys; once, after SetUIController.
    void SetHandlers(IHandler* handler);
    void SetStartCapturePreset(std::shared_ptr<PresetAction::IPreset const> const& preset);
    // Presets whose act is configure.
    bool ActivatePreset(Preset const& preset);

private:
    class Impl;
    PropagateConstPtr<Impl, UniquePtr> m_impl;
};

} // namespace Vorlix::TW::Module::Capturing
