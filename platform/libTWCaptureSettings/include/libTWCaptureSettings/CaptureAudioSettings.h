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
    virtual void OnSystemAudioVolumeChanged(double) { }
    virtual void OnAudioDeviceVolumeChanged(double) { }
};

// Audio recording settings. Kept in the settings manager when one is given (in memory only
// otherwise); observers hear of real changes only, on the thread that made them.
class CaptureAudioSettings : public Core::EventPublisher<ICaptureAudioSettingsObserver>
{
public:
    explicit CaptureAudioSettings(std::shared_ptr<App::ISettingsManager> manager = nullptr);
    ~CaptureAudioSettings() override;

    AudIO::AudioQuality GetAudioQuality() const { return m_audioQuality.Get(); }
    void SetAudioQuality(AudIO::AudioQuality value)
    {
        m_audioQuality.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureAudioSettingsObserver::OnAudioQualityChanged);
    }
    bool IsSystemAudioEnabled() const { return m_systemAudioEnabled.Get(); }
    void SetSystemAudioEnabled(bool value)
    {
        m_systemAudioEnabled.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureAudioSettingsObserver::OnSystemAudioEnabledChanged);
    }
    // Whether the microphones take part in a recording.
    bool IsAudioDeviceEnabled() const { return m_audioDeviceEnabled.Get(); }
    void SetAudioDeviceEnabled(bool value)
    {
        m_audioDeviceEnabled.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureAudioSettingsObserver::OnAudioDeviceEnabledChanged);
    }
    // The microphones a recording uses.
    QStringList GetAudioDeviceUids() const { return m_audioDeviceUids.Get(); }
    void SetAudioDeviceUids(const QStringList& value)
    {
        m_audioDeviceUids.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureAudioSettingsObserver::OnAudioDeviceUidsChanged);
    }
    // Recording volumes, 0 to 1 (values outside are clamped, a NaN counts as 0).
    double GetSystemAudioVolume() const { return m_systemAudioVolume.Get(); }
    void SetSystemAudioVolume(double value);
    // The volume of the microphones.
    double GetAudioDeviceVolume() const { return m_audioDeviceVolume.Get(); }
    void SetAudioDeviceVolume(double value);

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
    Detail::Persisted<AudIO::AudioQuality> m_audioQuality {Keys::Audio::Quality, AudIO::Quality44100Stereo};
    Detail::Persisted<bool> m_systemAudioEnabled {Keys::Audio::SystemAudioEnabled, true};
    Detail::Persisted<bool> m_audioDeviceEnabled {Keys::Audio::DeviceEnabled, false};
    Detail::Persisted<QStringList> m_audioDeviceUids {Keys::Audio::DeviceUids, QStringList()};
    Detail::Persisted<double> m_systemAudioVolume {Keys::Audio::SystemAudioVolume, 1.0};
    Detail::Persisted<double> m_audioDeviceVolume {Keys::Audio::DeviceVolume, 1.0};
};

} // namespace Vorlix::Tarnwell
