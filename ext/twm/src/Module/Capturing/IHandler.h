#pragma once

#include "Module/IHandler.h"

#include <functional>
#include <memory>

namespace Vorlix {
class ioPath;
}
namespace Vorlix::Tarnwell {
class IProject;
}

namespace Vorlix::TW::Module::Capturing {

// What the recording module hands to the program: quitting, finished recordings, settings pages.
class IHandler : public virtual Module::IHandler
{
public:
    enum SettingsDialogPage { TimerOptions = 0, Effects = 1, WebCamera = 2 };

    // True when every module agreed and the program was told to quit.
    virtual bool CloseRequest() = 0;
    virtual void OnCaptureingStopped() = 0;
    virtual void OnCaptureingStopped(std::shared_ptr<Tarnwell::IProject> const& project, std::function<void()> first,
        std::function<void()> second) = 0;
    // The module starts again from its configuring panel.
    virtual void OnCaptureingCanceled() = 0;
    virtual void ShowSettingsDialogPage(SettingsDialogPage page) = 0;
    virtual void OpenProjectRequest(ioPath const& path) = 0;
    virtual void OnExternalStimulusRecordShedule() = 0;
};

} // namespace Vorlix::TW::Module::Capturing
