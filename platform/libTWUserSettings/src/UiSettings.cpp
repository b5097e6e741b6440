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

} // namespace Vorlix::Tarnwell
