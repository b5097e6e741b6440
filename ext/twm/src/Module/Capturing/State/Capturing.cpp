#include "Module/Capturing/State/Capturing.h"

#include <corebase/BoolLock.h>

// Placeholder until the capturing state lands.
namespace Vorlix::TW::Module::Capturing {

class Capturing::Impl
{
};

Capturing::Capturing(Context const*, std::shared_ptr<TW::UI::ActionsController::ActionsController> const&, BoolLock&)
    : m_impl(PropagateConstPtr<Impl, UniquePtr>::Make())
{ }

Capturing::~Capturing() = default;

void Capturing::SetUIController(UI::Controller*) { }
void Capturing::SetHandler(IHandler*) { }
bool Capturing::ActivatePreset(Preset const&) { return false; }
void Capturing::StopCapture() { }

} // namespace Vorlix::TW::Module::Capturing
