#pragma once

#include <memory>
#include <string>

#include <QVector>

#include "Capture/Provider.h"
#include "Module/Capturing/IAudioControlsPanel.h"
#include "Module/Capturing/ISoundErrorReporter.h"

class QWidget;

namespace Vorlix::Tarnwell {
class AudioController;
class CaptureAudioSettings;
} // namespace Vorlix::Tarnwell

namespace Vorlix::TW::Module::Capturing {

// Keeps the audio capture settings, the panel's audio controls and system-sound grabbing in step,
// also while devices are plugged in and out. GUI thread only.
class AudioDeviceObserver
{
public:
    enum Result {
        Done = 0,
        NoSystemSound = 1,
        UnsupportedFormat = 2,
        GrabberIsOutput = 3,
        NoMicrophone = 4,
    };

    // Throws std::logic_error on a null argument.
    AudioDeviceObserver(const std::shared_ptr<Tarnwell::AudioController>& controller,
        const std::shared_ptr<ISoundErrorReporter>& errors,
        const std::shared_ptr<Tarnwell::CaptureAudioSettings>& settings);
    ~AudioDeviceObserver();
    AudioDeviceObserver(const AudioDeviceObserver&) = delete;
    AudioDeviceObserver& operator=(const AudioDeviceObserver&) = delete;

    // Not owned; watched, so a destroyed panel is simply forgotten. Refreshes it at once.
    void SetVideoPanel(IAudioControlsPanel* panel);
    void Update();

    // A Result.
    int EnableSystemAudio(bool enable);
    int EnableMicAudio(bool enable, bool flag);
    void ResetSystemGrabber();

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::TW::Module::Capturing
