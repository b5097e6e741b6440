#pragma once

#include "Module/Capturing/IHandler.h"

namespace Vorlix::TW {

// Decides around the capturing module's recordings: quitting, hand-over to the editor, settings pages.
// Built with no arguments.
class CapturingHandler : public Module::Capturing::IHandler
{
public:
    CapturingHandler();
    ~CapturingHandler() override;

    void AttachExtension(std::shared_ptr<Extension::IExtension> const& extension) override;
    void ProcessAction(std::string const& action) override;
    void SetRunner(Module::IModuleRunner* runner) override;
    Module::IModuleRunner* GetRunner() const override;

    bool CloseRequest() override;
    void OnCaptureingStopped() override;
    void OnCaptureingStopped(std::shared_ptr<Tarnwell::IProject> const& project, std::function<void()> first,
        std::function<void()> second) override;
    void OnCaptureingCanceled() override;
    void ShowSettingsDialogPage(SettingsDialogPage page) override;
    void OpenProjectRequest(ioPath const& path) override;
    void OnExternalStimulusRecordShedule() override;

private:
    Module::IModuleRunner* m_runner = nullptr;
};

} // namespace Vorlix::TW
