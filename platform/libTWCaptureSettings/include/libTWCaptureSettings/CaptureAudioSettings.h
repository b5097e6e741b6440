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

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
    Detail::Persisted<AudIO::AudioQuality> m_audioQuality {Keys::Audio::Quality, AudIO::Quality44100Stereo};
};

} // namespace Vorlix::Tarnwell
