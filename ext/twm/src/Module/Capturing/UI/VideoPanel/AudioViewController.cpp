#include "Module/Capturing/UI/VideoPanel/AudioViewController.h"

#include <libTWUiWidgets/ButtonWithPopUpList.h>
#include <libTWUiWidgets/VolumeSlider.h>

#include <QAbstractButton>
#include <QSignalBlocker>

namespace Vorlix::Tarnwell::UI {

AudioViewController::AudioViewController(VolumeSlider* systemAudioVolume, QAbstractButton* systemAudioButton,
    VolumeSlider* micVolume, QAbstractButton* micButton, ButtonWithPopUpList* micList)
    : m_systemAudioVolume(systemAudioVolume)
    , m_systemAudioButton(systemAudioButton)
    , m_micVolume(micVolume)
    , m_micButton(micButton)
    , m_micList(micList)
{
    qRegisterMetaType<AudioDeviceInfoEx>("Vorlix::Tarnwell::AudioDeviceInfoEx");
    if (m_systemAudioButton)
        connect(m_systemAudioButton, &QAbstractButton::toggled, this, &AudioViewController::SystemAudioEnabled);
    if (m_micButton)
        connect(m_micButton, &QAbstractButton::toggled, this, &AudioViewController::OnMicToggled);
    if (m_micList)
        connect(m_micList, &ButtonWithPopUpList::CurrentIndexChanged, this, &AudioViewController::OnMicIndexChanged);
    if (m_micButton)
        m_micButton->setChecked(false);
}

AudioViewController::~AudioViewController() = default;

void AudioViewController::SetDeviceList(QVector<AudioDeviceInfoEx> const& devices, int current)
{
    if (!m_micList)
        return;
    m_micList->Clear();
    for (AudioDeviceInfoEx const& device : devices)
        m_micList->AppendItem(QString::fromStdString(device.name), QVariant::fromValue(device));
    m_micList->SetCurrentIndex(current);
}

void AudioViewController::AddMicrophone(AudioDeviceInfoEx const& device)
{
    if (!m_micList || FindMicrophoneByUid(device.uid) >= 0)
        return;
    m_micList->AppendItem(QString::fromStdString(device.name), QVariant::fromValue(device));
}

void AudioViewController::RemoveMicrophone(std::string const& uid)
{
    const int row = FindMicrophoneByUid(uid);
    if (row >= 0)
        m_micList->RemoveItem(row);
}

void AudioViewController::SetMicDevice(std::string const& uid)
{
    const int row = FindMicrophoneByUid(uid);
    if (row >= 0)
        m_micList->SetCurrentIndex(row);
}

AudioDeviceInfoEx AudioViewController::GetSelectedMicrophone() const
{
    if (!m_micList)
        return AudioDeviceInfoEx();
    const QVariant data = m_micList->CurrentData();
    return data.canConvert<AudioDeviceInfoEx>() ? data.value<AudioDeviceInfoEx>() : AudioDeviceInfoEx();
}

void AudioViewController::EnableSystemAudio(bool enable)
{
    if (m_systemAudioButton)
        m_systemAudioButton->setChecked(enable);
}

void AudioViewController::EnableMicAudio(bool enable, bool silent)
{
    if (!m_micButton)
        return;
    const QSignalBlocker blocker(silent ? m_micButton.data() : nullptr);
    const bool state = enable && m_micList && m_micList->Count() > 0;
    m_micButton->setChecked(state);
    if (m_micList)
        m_micList->setEnabled(state);
}

int AudioViewController::FindMicrophoneByUid(std::string const& uid) const
{
    if (!m_micList)
        return -1;
    for (int row = 0; row < m_micList->Count(); ++row) {
        if (m_micList->ItemData(row).value<AudioDeviceInfoEx>().uid == uid)
            return row;
    }
    return -1;
}

void AudioViewController::OnMicToggled(bool on)
{
    const bool usable = on && m_micList && m_micList->Count() > 0 && m_micList->isVisible();
    if (m_micList)
        m_micList->setEnabled(usable);
    emit MicAudioEnabled(on);
    if (usable && m_micList && m_micList->Count() >= 2)
        m_micList->showMenu();
}

void AudioViewController::OnMicIndexChanged(int index)
{
    if (index < 0 || !m_micList) {
        emit MicSelected(AudioDeviceInfoEx());
        return;
    }
    emit MicSelected(m_micList->ItemData(index).value<AudioDeviceInfoEx>());
}

} // namespace Vorlix::Tarnwell::UI
