#pragma once

#include "Capture/Provider.h"

#include <QObject>
#include <QPointer>
#include <QVector>

#include <string>

class QAbstractButton;

namespace Vorlix::Tarnwell {
class ButtonWithPopUpList;
class VolumeSlider;
} // namespace Vorlix::Tarnwell

namespace Vorlix::Tarnwell::UI {

// Drives the audio controls of the configuring panel: the system-audio and microphone toggles and the list of
// microphones. The sliders are only held; they are metered elsewhere.
class AudioViewController : public QObject
{
    Q_OBJECT

public:
    AudioViewController(VolumeSlider* systemAudioVolume, QAbstractButton* systemAudioButton, VolumeSlider* micVolume,
        QAbstractButton* micButton, ButtonWithPopUpList* micList);
    ~AudioViewController() override;

    void SetDeviceList(QVector<AudioDeviceInfoEx> const& devices, int current);
    void AddMicrophone(AudioDeviceInfoEx const& device);
    void RemoveMicrophone(std::string const& uid);
    void SetMicDevice(std::string const& uid);
    AudioDeviceInfoEx GetSelectedMicrophone() const;
    void EnableSystemAudio(bool enable);
    // A silent call changes the controls without any signal.
    void EnableMicAudio(bool enable, bool silent);

signals:
    void SystemAudioEnabled(bool enabled);
    void MicAudioEnabled(bool enabled);
    void MicSelected(Vorlix::Tarnwell::AudioDeviceInfoEx const& device);

private:
    int FindMicrophoneByUid(std::string const& uid) const;
    void OnMicToggled(bool on);
    void OnMicIndexChanged(int index);

    QPointer<VolumeSlider> m_systemAudioVolume;
    QPointer<QAbstractButton> m_systemAudioButton;
    QPointer<VolumeSlider> m_micVolume;
    QPointer<QAbstractButton> m_micButton;
    QPointer<ButtonWithPopUpList> m_micList;
};

} // namespace Vorlix::Tarnwell::UI
