#pragma once

#include <memory>
#include <string>

#include <QObject>
#include <QVector>

#include "Capture/Provider.h"

namespace Vorlix::AudIO {
class IAudioDeviceManagerObserver;
}

namespace Vorlix::Tarnwell {

// The audio inputs the capture program offers, over the process's audio device manager. System sound
// is the monitor of the sound server's default output; microphones are the inputs marked as such,
// hardware first. Device changes reach the signals and the registered observers on the GUI thread
// (the thread the controller lives in).
class AudioController : public QObject
{
    Q_OBJECT

public:
    explicit AudioController(QObject* parent = nullptr);
    ~AudioController() override;

    // Whether there is a system-sound input to record from.
    bool CanGrabSystemAudio() const;
    // Takes the system-sound input for recording; false when there is none.
    bool StartGrabbing();
    void StopGrabbing();
    bool IsGrabbing() const;
    // The output whose sound is being grabbed (its monitor), empty when not grabbing.
    AudioDeviceInfoEx GetInitialOutput() const;
    // The input system sound is recorded through; empty when there is none.
    AudioDeviceInfoEx GetGrabber() const;
    // Every input format the server offers is read, so no such error exists.
    bool ExistsErrorUnsupportedAudioFormat(int error) const;

    // The microphones present, hardware before virtual inputs.
    QVector<AudioDeviceInfoEx> GetAllAudioDevices() const;
    // Empty (no device) when the uid is not present; the system-sound input comes typed as such.
    AudioDeviceInfoEx FindDeviceByUid(const std::string& uid) const;

    // The input's recent peak level, 0 to 1.
    float GetPeakLevel(const std::string& uid) const;

    // Hears the manager's notifications again, on the GUI thread. Not owned.
    void RegisterEventHandler(AudIO::IAudioDeviceManagerObserver* observer);
    void UnregisterEventHandler(AudIO::IAudioDeviceManagerObserver* observer);

signals:
    void AudioDevicesChanged();
    void AudioDeviceConnected(const Vorlix::Tarnwell::AudioDeviceInfoEx& device);
    void AudioDeviceDisconnected(const Vorlix::Tarnwell::AudioDeviceInfoEx& device);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Tarnwell
