#pragma once

#include <libTWCaptureSettings/SettingsTypes.h>
#include <libTWCaptureSettings/SettingsValue.h>

#include <corebase/EventHandlerList.h>

#include <chrono>
#include <memory>
#include <string>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell {

class IUiSettingsObserver
{
public:
    virtual ~IUiSettingsObserver() = default;
    virtual void OnShowCountdownChanged(bool value) = 0;
    virtual void OnShowDurationAndSizePanelChanged(bool value) = 0;
    virtual void OnSoundNotificationEnabledChanged(bool value) = 0;
    virtual void OnOpenActionOnVideoFastCaptureFinishChanged(OpenActionForFastCapture value) = 0;
    virtual void OnOpenActionOnPhotoFastCaptureFinishChanged(OpenActionForFastCapture value) = 0;
    virtual void OnLocaleChanged(const std::string& locale) = 0;
    virtual void OnSoftwareOpenglChanged(bool value) = 0;
    virtual void OnAccelerationStateChanged(int acceleratorType, bool enabled) = 0;
    virtual void OnCountdownDurationChanged(std::chrono::microseconds) { }
};

// The interface choices of the capture program.
class IUiSettings : public Core::EventPublisher<IUiSettingsObserver>
{
public:
    virtual bool IsShowCountdownWindow() const = 0;
    virtual void SetShowCountdownWindow(bool value) = 0;
    virtual bool IsShowPanelDurationAndSize() const = 0;
    virtual void SetShowPanelDurationAndSize(bool value) = 0;
    virtual bool IsSoundNotificationEnabled() const = 0;
    virtual void SetSoundNotificationEnabled(bool value) = 0;
    virtual OpenActionForFastCapture GetOpenActionOnVideoFastCaptureFinish() const = 0;
    virtual void SetOpenActionOnVideoFastCaptureFinish(OpenActionForFastCapture value) = 0;
    virtual OpenActionForFastCapture GetOpenActionOnPhotoFastCaptureFinish() const = 0;
    virtual void SetOpenActionOnPhotoFastCaptureFinish(OpenActionForFastCapture value) = 0;
    virtual std::chrono::microseconds GetCountdownDuration() const = 0;
    virtual void SetCountdownDuration(std::chrono::microseconds value) = 0;
    // The configuring panel's saved window geometry and window state, as the window gave them.
    virtual QByteArray GetPanelGeometry() const = 0;
    virtual void SetPanelGeometry(const QByteArray& value) = 0;
    virtual QByteArray GetPanelState() const = 0;
    virtual void SetPanelState(const QByteArray& value) = 0;
};

// IUiSettings kept in the settings manager when one is given (in memory only otherwise); observers hear
// of real changes only, on the thread that made them.
class UiSettings : public IUiSettings
{
public:
    explicit UiSettings(std::shared_ptr<App::ISettingsManager> manager = nullptr);
    ~UiSettings() override;

    bool IsShowCountdownWindow() const override { return m_showCountdown.Get(); }
    void SetShowCountdownWindow(bool value) override
    {
        m_showCountdown.Set(m_manager.get(), value, m_eventHandlers, &IUiSettingsObserver::OnShowCountdownChanged);
    }
    bool IsShowPanelDurationAndSize() const override { return m_showPanel.Get(); }
    void SetShowPanelDurationAndSize(bool value) override
    {
        m_showPanel.Set(
            m_manager.get(), value, m_eventHandlers, &IUiSettingsObserver::OnShowDurationAndSizePanelChanged);
    }
    bool IsSoundNotificationEnabled() const override { return m_soundNotification.Get(); }
    void SetSoundNotificationEnabled(bool value) override
    {
        m_soundNotification.Set(
            m_manager.get(), value, m_eventHandlers, &IUiSettingsObserver::OnSoundNotificationEnabledChanged);
    }
    OpenActionForFastCapture GetOpenActionOnVideoFastCaptureFinish() const override { return m_openVideo.Get(); }
    void SetOpenActionOnVideoFastCaptureFinish(OpenActionForFastCapture value) override
    {
        m_openVideo.Set(
            m_manager.get(), value, m_eventHandlers, &IUiSettingsObserver::OnOpenActionOnVideoFastCaptureFinishChanged);
    }
    OpenActionForFastCapture GetOpenActionOnPhotoFastCaptureFinish() const override { return m_openPhoto.Get(); }
    void SetOpenActionOnPhotoFastCaptureFinish(OpenActionForFastCapture value) override
    {
        m_openPhoto.Set(
            m_manager.get(), value, m_eventHandlers, &IUiSettingsObserver::OnOpenActionOnPhotoFastCaptureFinishChanged);
    }
    std::chrono::microseconds GetCountdownDuration() const override { return m_countdownDuration.Get(); }
    void SetCountdownDuration(std::chrono::microseconds value) override
    {
        m_countdownDuration.Set(
            m_manager.get(), value, m_eventHandlers, &IUiSettingsObserver::OnCountdownDurationChanged);
    }
    QByteArray GetPanelGeometry() const override { return m_panelGeometry.Get(); }
    void SetPanelGeometry(const QByteArray& value) override { m_panelGeometry.Set(m_manager.get(), value); }
    QByteArray GetPanelState() const override { return m_panelState.Get(); }
    void SetPanelState(const QByteArray& value) override { m_panelState.Set(m_manager.get(), value); }

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
    Detail::Persisted<bool> m_showCountdown {Keys::Ui::ShowCountdown, true};
    Detail::Persisted<bool> m_showPanel {Keys::Ui::ShowPanelDurationAndSize, true};
    Detail::Persisted<bool> m_soundNotification {Keys::Ui::SoundNotification, true};
    Detail::Persisted<OpenActionForFastCapture> m_openVideo {Keys::Ui::OpenActionVideo, OpenActionForFastCapture::OpenFolder};
    Detail::Persisted<OpenActionForFastCapture> m_openPhoto {Keys::Ui::OpenActionPhoto, OpenActionForFastCapture::OpenFolder};
    Detail::Persisted<std::chrono::microseconds> m_countdownDuration {Keys::Ui::CountdownDuration, std::chrono::seconds(3)};
    Detail::Persisted<QByteArray> m_panelGeometry {Keys::Ui::PanelGeometry, QByteArray()};
    Detail::Persisted<QByteArray> m_panelState {Keys::Ui::PanelState, QByteArray()};
};

} // namespace Vorlix::Tarnwell
