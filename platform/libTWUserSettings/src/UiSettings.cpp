#include "libTWUserSettings/IUiSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

UiSettings::UiSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    m_showCountdown.Load(m_manager.get());
    m_showPanel.Load(m_manager.get());
    m_soundNotification.Load(m_manager.get());
    m_openVideo.Load(m_manager.get());
    m_openPhoto.Load(m_manager.get());
    m_countdownDuration.Load(m_manager.get());
    m_panelGeometry.Load(m_manager.get());
    m_panelState.Load(m_manager.get());
}

UiSettings::~UiSettings() = default;

void UiSettings::SetShowCountdownWindow(bool value)
{
    if (m_showCountdown.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IUiSettingsObserver::OnShowCountdownChanged, value);
}

void UiSettings::SetShowPanelDurationAndSize(bool value)
{
    if (m_showPanel.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IUiSettingsObserver::OnShowDurationAndSizePanelChanged, value);
}

void UiSettings::SetSoundNotificationEnabled(bool value)
{
    if (m_soundNotification.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IUiSettingsObserver::OnSoundNotificationEnabledChanged, value);
}

void UiSettings::SetOpenActionOnVideoFastCaptureFinish(OpenActionForFastCapture value)
{
    if (m_openVideo.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IUiSettingsObserver::OnOpenActionOnVideoFastCaptureFinishChanged, value);
}

void UiSettings::SetOpenActionOnPhotoFastCaptureFinish(OpenActionForFastCapture value)
{
    if (m_openPhoto.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IUiSettingsObserver::OnOpenActionOnPhotoFastCaptureFinishChanged, value);
}

void UiSettings::SetCountdownDuration(std::chrono::microseconds value)
{
    if (m_countdownDuration.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IUiSettingsObserver::OnCountdownDurationChanged, value);
}

void UiSettings::SetPanelGeometry(const QByteArray& value)
{
    m_panelGeometry.Set(m_manager.get(), value);
}

void UiSettings::SetPanelState(const QByteArray& value)
{
    m_panelState.Set(m_manager.get(), value);
}

} // namespace Vorlix::Tarnwell
