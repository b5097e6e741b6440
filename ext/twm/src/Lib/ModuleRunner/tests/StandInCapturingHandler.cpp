// Only built while the capturing handler's library is not: keeps its runner and does nothing else.
#include "Module/CapturingHandler.h"

namespace Vorlix::TW {

CapturingHandler::CapturingHandler() = default;
CapturingHandler::~CapturingHandler() = default;
void CapturingHandler::AttachExtension(std::shared_ptr<Extension::IExtension> const&)
{ }
void CapturingHandler::ProcessAction(std::string const&)
{ }
void CapturingHandler::SetRunner(Module::IModuleRunner* runner)
{
    m_runner = runner;
}
Module::IModuleRunner* CapturingHandler::GetRunner() const
{
    return m_runner;
}
bool CapturingHandler::CloseRequest()
{
    return false;
}
void CapturingHandler::OnCaptureingStopped()
{ }
void CapturingHandler::OnCaptureingStopped(
    std::shared_ptr<Tarnwell::IProject> const&, std::function<void()>, std::function<void()>)
{ }
void CapturingHandler::OnCaptureingCanceled()
{ }
void CapturingHandler::ShowSettingsDialogPage(SettingsDialogPage)
{ }
void CapturingHandler::OpenProjectRequest(ioPath const&)
{ }
void CapturingHandler::OnExternalStimulusRecordShedule()
{ }

} // namespace Vorlix::TW
