#include "Module/Capturing/State/Configuring.h"

#include <corebase/BoolLock.h>

// Placeholder until the configuring state lands: holds the lock so the factory can be built against it.
namespace Vorlix::TW::Module::Capturing {

class Configuring::Impl
{
public:
    explicit Impl(BoolLock& lock)
        : captureLock(lock)
    { }
    BoolLock& captureLock;
};

Configuring::Configuring(Context const*, std::shared_ptr<TW::UI::ActionsController::ActionsController> const&,
    BoolLock& captureLock)
    : m_impl(PropagateConstPtr<Impl, UniquePtr>::Make(captureLock))
{ }

Configuring::~Configuring() { m_impl->captureLock.Unlock(); }

void Configuring::SetUIController(UI::Controller*) { }
void Configuring::SetHandlers(IHandler*) { }
void Configuring::SetStartCapturePreset(std::shared_ptr<PresetAction::IPreset const> const&) { }
bool Configuring::ActivatePreset(Preset const&) { return false; }

} // namespace Vorlix::TW::Module::Capturing
