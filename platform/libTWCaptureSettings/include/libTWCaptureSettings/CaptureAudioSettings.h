#pragma once

#include <libTWCaptureSettings/SettingsTypes.h>
#include <libTWCaptureSettings/SettingsValue.h>
#include <libVorlixAudIO/AudioQuality.h>

#include <corebase/EventHandlerList.h>

#include <memory>
#include <string>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell {

class ICaptureAudioSettingsObserver
{
public:
    virtual ~ICaptureAudioSettingsObserver() = default;
    virtual void OnAudioQualityChanged(AudIO::AudioQuality value) = 0;
    virtual void OnSystemAudioEnabledChanged(bool) { }
    virtual void OnAudioDeviceEnabledChanged(bool) { }
    virtual void OnAudioDeviceUidsChanged(const QStringList&) { }
};

// Audio recording settings. Kept in the settings manager when one is given (in memory only
// otherwise); observers hear of real changes only, on the thread that made them.
class CaptureAudioSettings : public Core::EventPublisher<ICaptureAudioSettingsObserver>
{
public:
    explicit CaptureAudioSettings(std::shared_ptr<App::ISettingsManager> manager = nullptr);
    ~CaptureAudioSettings() override;

    AudIO::AudioQuality GetAudioQuality() const;
    void SetAudioQuality(AudIO::AudioQuality value);
    bool IsSystemAudioEnabled() const;
    void SetSystemAudioEnabled(bool value);
    // Whether the microphones take part in a recording.
    bool IsAudioDeviceEnabled() const;
    void SetAudioDeviceEnabled(bool value);
    // The microphones a recording uses.
    QStringList GetAudioDeviceUids() const;
    void SetAudioDeviceUids(const QStringList& value);

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
    Detail::Persisted<AudIO::AudioQuality> m_audioQuality {Keys::Audio::Quality, AudIO::Quality44100Stereo};
    Detail::Persisted<bool> m_systemAudioEnabled {Keys::Audio::SystemAudioEnabled, true};
    Detail::Persisted<bool> m_audioDeviceEnabled {Keys::Audio::DeviceEnabled, false};
    Detail::Persisted<QStringList> m_audioDeviceUids {Keys::Audio::DeviceUids, QStringList()};
};

} // namespace Vorlix::Tarnwell
