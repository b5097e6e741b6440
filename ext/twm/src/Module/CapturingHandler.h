#pragma once

#include "Module/AbstractHandler.h"
#include "Module/Capturing/IHandler.h"
#include "Module/IKWCommunicateHandler.h"

#include <memory>

namespace Vorlix::TW {

namespace Extension {
class IKWCommunication;
}

// Decides what happens around a recording: quitting, hand-over to the editor, settings pages.
class CapturingHandler : public Module::Capturing::IHandler,
                         public Module::AbstractHandler,
                         public Module::IKWCommunicateHandler
{
public:
    CapturingHandler();
    ~CapturingHandler() override;

    bool CloseRequest() override;
    void OnCaptureingStopped() override;
    // The request's own callbacks are not run: the handler answers the hand-over itself.
    void OnCaptureingStopped(std::shared_ptr<Tarnwell::IProject> const& project, std::function<void()> first,
        std::function<void()> second) override;
    void OnCaptureingCanceled() override;
    void ShowSettingsDialogPage(SettingsDialogPage page) override;
    void OpenProjectRequest(ioPath const& path) override;
    void OnExternalStimulusRecordShedule() override;
    void OnPrepareToCapture() override;

private:
    std::shared_ptr<Extension::IKWCommunication> FindEditorLink();
    void OnErrorTransfer(ioPath const& path);
    void ShowTransferAlert(ioPath const& path);

    std::shared_ptr<Extension::IKWCommunication> m_editorLink;
};

} // namespace Vorlix::TW
