#pragma once

#include <memory>
#include <string>

#include <QVector>

#include "Capture/Provider.h"

class QWidget;

namespace Vorlix::Tarnwell {
class AudioController;
class CaptureAudioSettings;
} // namespace Vorlix::Tarnwell

namespace Vorlix::TW::Module::Capturing {

// The configuring panel's audio controls, as the observer drives them. The widget returned by
// PanelWidget() carries the signals SystemAudioEnabled(bool), MicAudioEnabled(bool) and
// MicSelected(const Vorlix::Tarnwell::AudioDeviceInfoEx&); the observer connects to them by name.
class IAudioControlsPanel
{
public:
    virtual ~IAudioControlsPanel() = default;

    virtual QWidget* PanelWidget() = 0;
    virtual void EnableSystemAudio(bool enable) = 0;
    virtual void EnableMicAudio(bool enable, bool flag) = 0;
    virtual void SetMicrophones(const QVector<Tarnwell::AudioDeviceInfoEx>& devices) = 0;
    virtual void AddMicrophone(const Tarnwell::AudioDeviceInfoEx& device) = 0;
    virtual void RemoveMicrophone(const std::string& uid) = 0;
    virtual void SelectMicrophone(const std::string& uid) = 0;
    virtual Tarnwell::AudioDeviceInfoEx GetSelectedMicrophone() const = 0;
};

// Tells the user why system sound or a microphone could not be switched on. `unsupportedFormat` is
// true when the device manager blamed an audio format.
class ISoundErrorReporter
{
public:
    virtual ~ISoundErrorReporter() = default;

    virtual void ShowErrorOnSystemButton(QWidget* parent, bool unsupportedFormat) = 0;
    virtual void ShowErrorOnMicButton(QWidget* parent, bool unsupportedFormat) = 0;
    virtual void ShowErrorOnActiveEchofold(QWidget* parent, bool unsupportedFormat) = 0;
};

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
