#pragma once

#include <corebase/PropagateConstPtr.h>

#include <memory>

namespace Vorlix {
class BoolLock;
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

// The module's state in which a recording starts, runs and ends: checks, countdown, the engine, the panels'
// time and size, pause, screenshots, errors, and the hand-over of the project. GUI thread only.
class Capturing
{
public:
    // The context is not owned and outlives the state; a null actions controller throws std::logic_error.
    Capturing(Context const* context, std::shared_ptr<TW::UI::ActionsController::ActionsController> const& actions,
        BoolLock& captureLock);
    ~Capturing();

    Capturing(const Capturing&) = delete;
    Capturing& operator=(const Capturing&) = delete;

    void SetUIController(UI::Controller* controller);
    // Connects the recording and control panels and the routes; after SetUIController.
    void SetHandler(IHandler* handler);
    // Presets whose act is capture. True when a recording was started or an area selection begun.
    bool ActivatePreset(Preset const& preset);
    void StopCapture();

private:
    class Impl;
    PropagateConstPtr<Impl, UniquePtr> m_impl;
};

} // namespace Vorlix::TW::Module::Capturing
