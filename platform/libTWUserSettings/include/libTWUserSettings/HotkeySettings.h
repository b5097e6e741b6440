#pragma once

#include <libTWCaptureSettings/SettingsTypes.h>
#include <libTWCaptureSettings/SettingsValue.h>

#include <corebase/EventHandlerList.h>

#include <memory>
#include <string>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell {

class IHotkeySettingsObserver
{
public:
    virtual ~IHotkeySettingsObserver() = default;
    virtual void OnGlobalHotkeyStartStopCaptureChanged(const std::string& value) = 0;
    virtual void OnGlobalHotkeyPauseResumeCaptureChanged(const std::string& value) = 0;
    virtual void OnGlobalHotkeyTakeScreenshotChanged(const std::string& value) = 0;
    virtual void OnGlobalHotkeyShowHideOverlaysChanged(const std::string& value) = 0;
    virtual void OnHotkeyForFastPresetChanged(const std::string& presetId, const std::string& keySequence) = 0;
};

// Global hotkeys and the hotkeys of fast presets. Kept in the settings manager when one is given (in memory only
// otherwise); observers hear of real changes only, on the thread that made them. A global hotkey that was never
// stored has the program's default, so that a fresh user can stop a recording; one the user cleared stays empty.
class HotkeySettings : public Core::EventPublisher<IHotkeySettingsObserver>
{
public:
    explicit HotkeySettings(std::shared_ptr<App::ISettingsManager> manager = nullptr);
    ~HotkeySettings() override;

    std::string GetGlobalHotkeyStartStopCapture() const { return m_globalHotkeyStartStopCapture.Get(); }
    void SetGlobalHotkeyStartStopCapture(const std::string& value)
    {
        m_globalHotkeyStartStopCapture.Set(
            m_manager.get(), value, m_eventHandlers, &IHotkeySettingsObserver::OnGlobalHotkeyStartStopCaptureChanged);
    }
    std::string GetGlobalHotkeyPauseResumeCapture() const { return m_globalHotkeyPauseResumeCapture.Get(); }
    void SetGlobalHotkeyPauseResumeCapture(const std::string& value)
    {
        m_globalHotkeyPauseResumeCapture.Set(
            m_manager.get(), value, m_eventHandlers, &IHotkeySettingsObserver::OnGlobalHotkeyPauseResumeCaptureChanged);
    }
    std::string GetGlobalHotkeyTakeScreenshot() const { return m_globalHotkeyTakeScreenshot.Get(); }
    void SetGlobalHotkeyTakeScreenshot(const std::string& value)
    {
        m_globalHotkeyTakeScreenshot.Set(
            m_manager.get(), value, m_eventHandlers, &IHotkeySettingsObserver::OnGlobalHotkeyTakeScreenshotChanged);
    }
    std::string GetGlobalHotkeyShowHideOvelays() const { return m_globalHotkeyShowHideOvelays.Get(); }
    void SetGlobalHotkeyShowHideOvelays(const std::string& value)
    {
        m_globalHotkeyShowHideOvelays.Set(
            m_manager.get(), value, m_eventHandlers, &IHotkeySettingsObserver::OnGlobalHotkeyShowHideOverlaysChanged);
    }
    // The keys the program comes with (portable key-sequence notation); Reset of the shortcuts puts them back.
    static std::string GetDefaulGlobalStartStopHotkey();
    static std::string GetDefaulGlobalPauseResumeHotkey();
    static std::string GetDefaulGlobalTakeScreenshotHotkey();

    // The key sequence of a fast preset, empty when it has none.
    std::string GetHotkeyForFastPreset(const std::string& presetId) const;
    void SetHotkeyForFastPreset(const std::string& presetId, const std::string& keySequence);

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
    Detail::Persisted<std::string> m_globalHotkeyStartStopCapture {
        Keys::Hotkeys::StartStopCapture, GetDefaulGlobalStartStopHotkey()};
    Detail::Persisted<std::string> m_globalHotkeyPauseResumeCapture {
        Keys::Hotkeys::PauseResumeCapture, GetDefaulGlobalPauseResumeHotkey()};
    Detail::Persisted<std::string> m_globalHotkeyTakeScreenshot {
        Keys::Hotkeys::TakeScreenshot, GetDefaulGlobalTakeScreenshotHotkey()};
    Detail::Persisted<std::string> m_globalHotkeyShowHideOvelays {Keys::Hotkeys::ShowHideOverlays, std::string()};
};

} // namespace Vorlix::Tarnwell
