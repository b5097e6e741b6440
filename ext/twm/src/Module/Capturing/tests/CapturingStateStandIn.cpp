// Built into the state's tests only while the library has no context and factory of its own: the state's
// tests make their own makers and never reach the factory.
#include <Module/Capturing/Context.h>
#include <Module/Capturing/Executer/Checker/IChecker.h>
#include <Module/Capturing/Executer/Checker/IPreparer.h>
#include <Module/Capturing/Factory.h>

namespace Vorlix::TW::Module::Capturing {

std::shared_ptr<App::ISettingsManager> Context::GetSettingsManager() const
{
    return settingsManager;
}

std::shared_ptr<Tarnwell::ICaptureSettingsController> Context::GetCaptureSettingsController() const
{
    return captureSettingsController;
}

bool Context::CanGrabSystemAudio() const
{
    return false;
}

std::unique_ptr<IChecker> Factory::CreatePrepareCaptureChecker()
{
    return nullptr;
}

std::unique_ptr<IPreparer> Factory::CreateCapturePreparer()
{
    return nullptr;
}

} // namespace Vorlix::TW::Module::Capturing
