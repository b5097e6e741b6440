#pragma once

#include "Module/Capturing/ISoundErrorReporter.h"

#include <memory>

class QWidget;

namespace Vorlix::App {
class ILinksManager;
}

namespace Vorlix::TW::Module::Capturing {

// What the user sees when system audio or the microphone cannot be switched on. The flag that every
// operation takes is not used.
class SoundErrorHandler : public ISoundErrorReporter
{
public:
    // A null links manager throws std::logic_error.
    explicit SoundErrorHandler(std::shared_ptr<App::ILinksManager> const& links);
    ~SoundErrorHandler() override;

    // No way to grab system audio: opens the grabber's download page, shows nothing.
    void ShowErrorOnSystemButton(QWidget* parent, bool) override;
    // The grabber is the output device itself, so there is no source to grab from.
    void ShowErrorOnActiveEchofold(QWidget* parent, bool) override;
    // No audio device at all.
    void ShowErrorOnMicButton(QWidget* parent, bool) override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::TW::Module::Capturing
