#include "AudioControl/VolumeSlidersMediator.h"

#include <libTWCaptureSettings/CaptureAudioSettings.h>
#include <libTWUiWidgets/VolumeSlider.h>

#include <QTimer>

#include <algorithm>

#include "AudioControl/AudioController.h"

namespace Vorlix::Tarnwell {

namespace {

constexpr int kLevelIntervalMs = 50;

} // namespace

class VolumeSlidersMediator::Impl final : public ICaptureAudioSettingsObserver
{
public:
    Impl(VolumeSlidersMediator& owner, std::shared_ptr<AudioController> audio,
        std::shared_ptr<CaptureAudioSettings> settings)
        : owner(owner)
        , audio(std::move(audio))
        , settings(std::move(settings))
        , timer(new QTimer(&owner))
    {
        timer->setInterval(kLevelIntervalMs);
        QObject::connect(timer, &QTimer::timeout, &owner, &VolumeSlidersMediator::UpdateLevels);
        if (this->settings)
            this->settings->RegisterEventHandler(this);
    }
    ~Impl() override
    {
        if (settings)
            settings->UnregisterEventHandler(this);
    }

    void OnAudioQualityChanged(AudIO::AudioQuality) override { }
    void OnSystemAudioVolumeChanged(double value) override
    {
        if (system)
            system->SetVolume(value);
    }
    void OnAudioDeviceVolumeChanged(double value) override
    {
        if (microphone)
            microphone->SetVolume(value);
    }

    void bind(QPointer<VolumeSlider>& held, VolumeSlider* slider, double (CaptureAudioSettings::*get)() const,
        void (CaptureAudioSettings::*set)(double))
    {
        if (held)
            QObject::disconnect(held, nullptr, &owner, nullptr);
        held = slider;
        if (slider) {
            if (settings) {
                slider->SetVolume(((*settings).*get)());
                // Only user moves come back: a value from the settings is never written back rounded.
                auto target = settings;
                QObject::connect(slider, &VolumeSlider::VolumeChanged, &owner,
                    [target, set](double value) { ((*target).*set)(value); });
            }
            slider->SetLevel(0.0);
        }
        if (system || microphone)
            timer->start();
        else
            timer->stop();
    }

    static void show(VolumeSlider* slider, float peak, double volume)
    {
        if (slider && slider->isVisible())
            slider->SetLevel(std::min(1.0, double(peak) * volume));
    }

    void updateLevels()
    {
        if (!audio || !settings)
            return;
        if (system && system->isVisible()) {
            const float peak = settings->IsSystemAudioEnabled() ? audio->GetPeakLevel(audio->GetGrabber().uid) : 0.f;
            show(system, peak, settings->GetSystemAudioVolume());
        }
        if (microphone && microphone->isVisible()) {
            // The first chosen microphone present stands for them all.
            float peak = 0.f;
            if (settings->IsAudioDeviceEnabled()) {
                for (const QString& uid : settings->GetAudioDeviceUids()) {
                    const AudioDeviceInfoEx device = audio->FindDeviceByUid(uid.toStdString());
                    if (device.HasFlag(AudIO::AudioDeviceInfo::FlagMicrophone)) {
                        peak = audio->GetPeakLevel(device.uid);
                        break;
                    }
                }
            }
            show(microphone, peak, settings->GetAudioDeviceVolume());
        }
    }

    VolumeSlidersMediator& owner;
    std::shared_ptr<AudioController> audio;
    std::shared_ptr<CaptureAudioSettings> settings;
    QTimer* timer;
    QPointer<VolumeSlider> system;
    QPointer<VolumeSlider> microphone;
};

VolumeSlidersMediator::VolumeSlidersMediator(const std::shared_ptr<AudioController>& audioController,
    const std::shared_ptr<CaptureAudioSettings>& audioSettings, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Impl>(*this, audioController, audioSettings))
{ }

VolumeSlidersMediator::~VolumeSlidersMediator() = default;

void VolumeSlidersMediator::SetSystemAudioSlider(VolumeSlider* slider)
{
    d->bind(d->system, slider, &CaptureAudioSettings::GetSystemAudioVolume, &CaptureAudioSettings::SetSystemAudioVolume);
}

void VolumeSlidersMediator::SetMicrophoneSlider(VolumeSlider* slider)
{
    d->bind(d->microphone, slider, &CaptureAudioSettings::GetAudioDeviceVolume, &CaptureAudioSettings::SetAudioDeviceVolume);
}

void VolumeSlidersMediator::UpdateLevels()
{
    d->updateLevels();
}

} // namespace Vorlix::Tarnwell
